// Makeup panels: opening a makeup category, putting a makeup on both faces, the purchase
// popup and buying a locked makeup.
#include "core/database.h"
#include "makeup_fixture.h"

namespace dressup_testing {
namespace {

TEST_F(MakeupTest, OpeningACategoryShowsItsSlotsWithBadgesFromPricesAndRecords) {
    // Lipsticks priced {0, 0, 50, 120}: a record never badges a free item, only 1 unlocks.
    struct Case {
        const char* name;
        // Records for items 1 to 3; item 0 gets none. Item 1 is free, so its record must make no
        // difference whatever its value.
        int record1, record2, record3;
        bool badge2, badge3;
    };
    // The last case stores 7 for the free item and 2 for the 50-coin one. Item 2 must keep its
    // badge, which rules out reading any nonzero record as unlocked.
    const Case cases[] = {
        {"no records", 0, 0, 0, true, true},
        {"records of 1", 1, 1, 1, false, false},
        {"records other than 1", 7, 2, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp() once, so each round first tears down the state
        // before it; the state of the last round is left to the framework's own TearDown().
        TearDown();
        SetUp();
        // A true third argument stores the value; the other tests pass false to read a record
        // back. Storing comes before opening the category, since that is when the badges are
        // worked out.
        Database::Unlock(0, 1, true, c.record1);
        Database::Unlock(0, 2, true, c.record2);
        Database::Unlock(0, 3, true, c.record3);
        loadMakeup();
        openMakeup(0);
        EXPECT_EQ(makeup_->Itemsid, 0);
        // The selection lives in the dress-up script, which the makeup script updates as well.
        EXPECT_EQ(script_->Selected.get(), &object("Canvas/Makeup_Content/MakeupBar/MCat0"));
        EXPECT_EQ(makeupButtonSprite(0), "category_btn_selected");
        for (int i = 0; i < kMakeupSlots; ++i) {
            EXPECT_TRUE(makeupSlot(i).ownActive()) << i;
            EXPECT_EQ(badge(i).localScale().x, 1.5f) << i;
            EXPECT_EQ(nameOf(makeupSlot(i).getComponent<platform::UiImage>()->sprite()),
                      makeupStem(0, i));
        }
        EXPECT_FALSE(badge(0).ownActive());
        EXPECT_FALSE(badge(1).ownActive());
        EXPECT_EQ(badge(2).ownActive(), c.badge2);
        EXPECT_EQ(badge(3).ownActive(), c.badge3);
        // The price text is compared only where a badge is expected to show.
        if (c.badge2) EXPECT_EQ(badgeText(2), "50");
        if (c.badge3) EXPECT_EQ(badgeText(3), "120");
    }
}

TEST_F(MakeupTest, CategoryWithNoSlotsHidesThemAllYetBecomesTheOpenOneAndScrolls) {
    loadMakeup();
    openMakeup(0);
    ASSERT_EQ(makeupButtonSprite(0), "category_btn_selected");
    // Going from four slots to three checks that a slot left over from the larger category is
    // hidden.
    openMakeup(2);
    for (int i = 0; i < kMakeupSlots; ++i) EXPECT_EQ(makeupSlot(i).ownActive(), i < 3) << i;
    openMakeup(1);
    EXPECT_EQ(makeup_->Itemsid, 1);
    for (int i = 0; i < kMakeupSlots; ++i) EXPECT_FALSE(makeupSlot(i).ownActive()) << i;
    // Only a shown slot lights the pressed button.
    EXPECT_EQ(makeupButtonSprite(1), "category_btn_unselected");
    // The earlier button loses its highlight even though no other button gains it.
    EXPECT_EQ(makeupButtonSprite(2), "category_btn_unselected");
    // Gives the scroll time to finish before its end position is read.
    runFor(1.6);
    EXPECT_FLOAT_EQ(makeup_->MakeupScroll->horizontalNormalizedPosition(), 0.0f);
}

TEST_F(MakeupTest, TapPutsTheMakeupOnBothFacesFromTheOpenCategory) {
    loadMakeup();
    openMakeup(2);
    tapMakeup(1);
    EXPECT_EQ(script_->Selected.get(), &makeupSlot(1));
    EXPECT_TRUE(face("Player", 2).enabled());
    EXPECT_EQ(nameOf(face("Player", 2).sprite), "blush_02");
    EXPECT_TRUE(face("Opponent", 2).enabled());
    // Only the prefix is checked, because the opponent's shade is drawn at random; rfind with
    // position 0 acts as a starts-with test.
    EXPECT_EQ(nameOf(face("Opponent", 2).sprite).rfind("blush_0", 0), 0u);
    // Category 0 has its own face slot, which a tap in category 2 must leave alone.
    EXPECT_FALSE(face("Player", 0).enabled());
    EXPECT_TRUE(markerOn(1));
    EXPECT_EQ(makeupSlot(1).child(0)->localScale().x, 1.6f);
    EXPECT_FALSE(markerOn(0));
    EXPECT_TRUE(object("Burst1").getComponent<platform::ParticleSystem>()->isPlaying());
    EXPECT_EQ(makeup_->ObjectId, 1);
    EXPECT_FALSE(active("Canvas/Makeup_Content/MPopup"));

    // A second tap in the same category swaps the sprite on the same face slot and moves the
    // marker along.
    tapMakeup(2);
    EXPECT_EQ(nameOf(face("Player", 2).sprite), "blush_03");
    EXPECT_FALSE(markerOn(1));
    EXPECT_TRUE(markerOn(2));
}

TEST_F(MakeupTest, OpponentsMakeupIsDrawnAnewOnEveryTap) {
    loadMakeup();
    openMakeup(2);
    std::set<std::string> drawn;
    // The same slot is tapped each time, so the variety cannot come from the player's choice. If
    // the three shades are equally likely, 30 draws miss one of them with a chance of about 3 ×
    // (2/3)^30, roughly 1 in 60,000.
    for (int k = 0; k < 30; ++k) {
        tapMakeup(0);
        drawn.insert(nameOf(face("Opponent", 2).sprite));
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"blush_01", "blush_02", "blush_03"}));
}

TEST_F(MakeupTest, ThumbnailMatchingNothingOnlyTurnsTheMarkersOff) {
    loadMakeup();
    openMakeup(2);
    tapMakeup(0);
    ASSERT_TRUE(markerOn(0));
    // Slot 3 still shows a lipstick thumbnail from category 0, which blush cannot match.
    openMakeup(0);
    // Blush fills three slots only, so slot 3 is hidden but keeps its lipstick sprite. It is then
    // activated by hand to make it tappable.
    openMakeup(2);
    makeupSlot(3).setActive(true);
    // Switched off by hand, so that a tap wrongly applying a blush would be seen turning the face
    // back on.
    face("Player", 2).setEnabled(false);
    tapMakeup(3);
    for (int i = 0; i < kMakeupSlots; ++i) EXPECT_FALSE(markerOn(i)) << i;
    EXPECT_FALSE(face("Player", 2).enabled());
    EXPECT_FALSE(face("Player", 0).enabled());
    EXPECT_FALSE(active("Canvas/Makeup_Content/MPopup"));
    // Still the index from the earlier tap on slot 0; the tap without a match must not store 3.
    EXPECT_EQ(makeup_->ObjectId, 0);
}

TEST_F(MakeupTest, LockedMakeupIsWornBeforePayingAndStaysOnWhenThePopupCloses) {
    loadMakeup();
    openMakeup(0);
    tapMakeup(3);
    EXPECT_EQ(nameOf(face("Player", 0).sprite), "lipstick_04");
    EXPECT_TRUE(face("Player", 0).enabled());
    EXPECT_TRUE(active("Canvas/Makeup_Content/MPopup"));
    EXPECT_EQ(text("Canvas/Makeup_Content/MPopup/Buy/Price"), "120");
    // The preview button is the dress-up popups' business only.
    EXPECT_TRUE(active("Canvas/Preview"));
    makeup_->Close();
    EXPECT_FALSE(active("Canvas/Makeup_Content/MPopup"));
    EXPECT_TRUE(face("Player", 0).enabled());
    EXPECT_EQ(nameOf(face("Player", 0).sprite), "lipstick_04");
    // Trying on and closing must leave no purchase record behind.
    EXPECT_EQ(Database::Unlock(0, 3, false, 0), 0);
}

TEST_F(MakeupTest, BuyingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int coins;
        bool bought;
    };
    // The lipstick costs 50, so the cases sit on both sides of the limit: exactly enough, and one
    // coin short.
    for (const Case& c : {Case{50, true}, Case{49, false}}) {
        SCOPED_TRACE(c.coins);
        TearDown();
        SetUp();
        Database::setCoins(c.coins);
        loadMakeup();
        openMakeup(0);
        tapMakeup(2);
        press("Canvas/Makeup_Content/MPopup/Buy");
        EXPECT_FALSE(active("Canvas/Makeup_Content/MPopup"));
        EXPECT_EQ(Database::Coins(), c.bought ? 0 : c.coins);
        // The record must read 1 after buying, the only value that the badge logic accepts as
        // unlocked.
        EXPECT_EQ(Database::Unlock(0, 2, false, 0), c.bought ? 1 : 0);
        EXPECT_EQ(badge(2).ownActive(), !c.bought);
        EXPECT_EQ(active("Canvas/Store"), !c.bought);
        // Not bought, the lipstick comes off again.
        EXPECT_EQ(face("Player", 0).enabled(), c.bought);
        // The marker follows the face: it goes out together with the lipstick when the purchase
        // fails.
        EXPECT_EQ(markerOn(2), c.bought);
        if (c.bought) EXPECT_EQ(text("Canvas/CoinBar/Amount"), "0");
    }
}

TEST_F(MakeupTest, BuyingAfterOpeningAnotherCategoryStillBuysTheTriedMakeup) {
    Database::setCoins(500);
    loadMakeup();
    openMakeup(0);
    tapMakeup(3);
    // Changes the open category while the popup still offers lipstick 3. The purchase must use the
    // category and item remembered from the tap, not the category now open.
    openMakeup(2);
    press("Canvas/Makeup_Content/MPopup/Buy");
    // 500 coins less the lipstick's 120.
    EXPECT_EQ(Database::Coins(), 380);
    EXPECT_EQ(Database::Unlock(0, 3, false, 0), 1);
    // The strip now shows blushes; no badge of theirs is touched, and the lipstick stays on.
    EXPECT_EQ(Database::Unlock(2, 3, false, 0), 0);
    EXPECT_EQ(nameOf(face("Player", 0).sprite), "lipstick_04");
    // Reopening works the badges out again, now from the record just written.
    openMakeup(0);
    EXPECT_FALSE(badge(3).ownActive());
}

TEST_F(MakeupTest, TooFewCoinsLeavesAnotherMakeupWornSinceOn) {
    // No balance is set here, so the test relies on the fixture starting with fewer than 120
    // coins.
    loadMakeup();
    openMakeup(0);
    tapMakeup(3);
    tapMakeup(0);  // a free lipstick; the popup still offers the locked one
    ASSERT_TRUE(active("Canvas/Makeup_Content/MPopup"));
    press("Canvas/Makeup_Content/MPopup/Buy");
    EXPECT_TRUE(active("Canvas/Store"));
    EXPECT_TRUE(face("Player", 0).enabled());
    // A refused purchase takes off only the makeup that was tried on. Lipstick 0 replaced it
    // before the press, so there is nothing left to undo.
    EXPECT_EQ(nameOf(face("Player", 0).sprite), "lipstick_01");
    EXPECT_EQ(Database::Unlock(0, 3, false, 0), 0);
}

TEST_F(MakeupTest, TooFewCoinsPutsBackTheMakeupWornBeforeTheTryOn) {
    Database::setCoins(10);
    loadMakeup();
    openMakeup(0);
    tapMakeup(1);  // free
    // Two locked try-ons in a row: the makeup to go back to is the free lipstick 1, not the locked
    // lipstick 3 that was worn just before the last tap.
    tapMakeup(3);
    tapMakeup(2);  // another locked one while the popup is up
    // The popup follows the latest locked tap, so the price has changed from 120 to 50.
    ASSERT_EQ(text("Canvas/Makeup_Content/MPopup/Buy/Price"), "50");
    press("Canvas/Makeup_Content/MPopup/Buy");
    EXPECT_TRUE(active("Canvas/Store"));
    EXPECT_EQ(Database::Coins(), 10);
    EXPECT_TRUE(face("Player", 0).enabled());
    EXPECT_EQ(nameOf(face("Player", 0).sprite), "lipstick_02");
    EXPECT_EQ(Database::Unlock(0, 2, false, 0), 0);
}

TEST_F(MakeupTest, BuyWithoutALockedTapSellsNothing) {
    Database::setCoins(500);
    loadMakeup();
    // Forced open without a tap, so no item is on offer while the balance would cover either
    // locked one.
    object("Canvas/Makeup_Content/MPopup").setActive(true);
    makeup_->BuyMakeup_item();
    EXPECT_FALSE(active("Canvas/Makeup_Content/MPopup"));
    EXPECT_EQ(Database::Coins(), 500);
    // Category 0, item 0 is what ids left at zero would point to, so an unlock made by default
    // would show here.
    EXPECT_EQ(Database::Unlock(0, 0, false, 0), 0);
}

}  // namespace
}  // namespace dressup_testing
