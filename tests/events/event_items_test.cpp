// Start-up, category panels and applying an item to the subject by the theme's rule.
#include "core/database.h"
#include "events_fixture.h"

namespace events_testing {
namespace {

platform::Vec3 scaleOf(platform::SceneObject& o) {
    return o.localScale();
}

// The default theme is Mehndi, whose category 0 grows to 0.73. The fixture starts slot 0 at scale
// 0, so any size seen here comes from the start-up.
TEST_F(EventTest, StartUpShowsTheBalanceScrollsTheBarAndGrowsTheFirstLayer) {
    setCoins(42);
    load();
    EXPECT_EQ(coinBar(), "42");
    auto* bar = object("Canvas/Items/Bar").getComponent<platform::ScrollView>();
    advance(1.3);  // the bar's scroll has begun, the first layer has not
    EXPECT_GT(bar->verticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(scaleOf(subjectSlot(0)).x, 0.0f);
    // Now 3.5 s in all, by when both the scroll and the growth have ended.
    advance(2.2);
    EXPECT_EQ(bar->verticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(scaleOf(subjectSlot(0)).x, 0.73f);
    EXPECT_FLOAT_EQ(scaleOf(subjectSlot(0)).y, 0.73f);
    // The strip keeps its scene content until a category opens.
    EXPECT_TRUE(itemSlot(0).ownActive());
}

TEST_F(EventTest, OpeningACategoryShowsItsSlotsWithTheirBadges) {
    load();
    openCategory(2);
    EXPECT_EQ(screen_->Itemsid, 2);
    EXPECT_EQ(screen_->Selected.get(), &object("Canvas/Items/Bar/Buttons/Cat2"));
    // Four slots for three items: slot 3 must go, which shows that the strip hides what it doesn't
    // fill.
    for (int i = 0; i < kSlots; ++i) EXPECT_EQ(itemSlot(i).ownActive(), i < kItems) << i;
    // Children 2 and 3 of a slot are the ad and the coin badge. The prices 0, 2 and 150 of items 0
    // to 2 decide between none, the first and the second.
    EXPECT_FALSE(itemSlot(0).child(2)->ownActive());
    EXPECT_FALSE(itemSlot(0).child(3)->ownActive());
    EXPECT_TRUE(itemSlot(1).child(2)->ownActive()) << "price 2 shows the ad badge";
    EXPECT_TRUE(itemSlot(2).child(3)->ownActive()) << "a coin price shows the coin badge";
    EXPECT_EQ(itemSlot(2).child(3)->child(0)->getComponent<platform::TextLabel>()->text, "150");
    EXPECT_FLOAT_EQ(itemSlot(0).child(1)->localScale().x, 1.3f);
    EXPECT_EQ(nameOf(itemSlot(1).child(0)->getComponent<platform::UiImage>()->sprite()),
              stemOf(2, 1));
    EXPECT_EQ(
        nameOf(object("Canvas/Items/Bar/Buttons/Cat2").getComponent<platform::UiImage>()->sprite()),
        "category_btn_selected");
    EXPECT_TRUE(object("Canvas/Items/PanelBg").getComponent<platform::UiImage>()->enabled());
}

TEST_F(EventTest, ACategoryOfNoSlotsHidesThemAllButStillSwitchesAndFillsTheStrip) {
    load();
    // Category 1 opens first so that slots are showing; otherwise the hiding below would prove
    // little.
    openCategory(1);
    openCategory(5);
    EXPECT_EQ(screen_->Itemsid, 5);
    for (int i = 0; i < kSlots; ++i) EXPECT_FALSE(itemSlot(i).ownActive()) << i;
    // With a slot count of 0 the category's button keeps the unselected sprite, although Itemsid
    // has moved to 5 and the hidden slot 0 has received the category's first thumbnail.
    EXPECT_EQ(
        nameOf(object("Canvas/Items/Bar/Buttons/Cat5").getComponent<platform::UiImage>()->sprite()),
        "category_btn_unselected");
    EXPECT_EQ(nameOf(itemSlot(0).child(0)->getComponent<platform::UiImage>()->sprite()),
              stemOf(5, 0));
}

TEST_F(EventTest, UnlockedItemsShowNoBadgeAndAnUnlockedAdItemCostsOneForTheScene) {
    // Stored before load, so the scene starts with the record in place. Passing true with 1 marks
    // an item as unlocked; the shop tests read the mark back with false and 0.
    Database::Unlock(3, 1, true, 1);
    Database::Unlock(3, 2, true, 1);
    load();
    openCategory(3);
    EXPECT_FALSE(itemSlot(1).child(2)->ownActive());
    EXPECT_FALSE(itemSlot(2).child(3)->ownActive());
    // The scene's own price row changes from 0, 2, 150 to 0, 1, 1, while category 4, with nothing
    // unlocked, keeps its row.
    EXPECT_EQ(screen_->Item_Array[3].price, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(screen_->Item_Array[4].price, (std::vector<int>{0, 2, kCoinPrice}));
}

TEST_F(EventTest, EachThemeWordPopsItsOwnScale) {
    struct Case {
        const char* theme;
        int category;
        float slot;
        float innerLayer;  // 0: the inner layer stays hidden
    };
    // The cake's categories 0 and 2 also dress the inner layer, at the 0.63 it has in the fixture,
    // while its category 4 does not; the other two words leave the inner layer hidden.
    const Case cases[] = {
        {"Mehndi", 0, 0.73f, 0},      {"Mehndi", 3, 1, 0},          {"WeddingCake", 4, 1, 0},
        {"WeddingCake", 0, 1, 0.63f}, {"WeddingCake", 2, 1, 0.63f}, {"StageDecor", 0, 0.83f, 0},
        {"StageDecor", 3, 0.83f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + " category " + std::to_string(c.category));
        // Each case gets a fresh engine, store and log. SetUp puts the theme back to Mehndi, so
        // the case's word has to be set after it and before load.
        TearDown();
        SetUp();
        GameManager::Instance().themeName = c.theme;
        load();
        // Start-up still grows slot 0 until about 3.5 s; waiting keeps that growth from mixing
        // with the pop of a category 0 item.
        advance(4);
        openCategory(c.category);
        tapItem(0);
        EXPECT_EQ(scaleOf(subjectSlot(c.category)).x, 0.0f) << "every pop starts from nothing";
        advance(1.1);
        EXPECT_TRUE(subject(c.category).enabled());
        EXPECT_EQ(nameOf(subject(c.category).sprite), stemOf(c.category, 0));
        EXPECT_FLOAT_EQ(scaleOf(subjectSlot(c.category)).x, c.slot);
        EXPECT_EQ(inner(c.category).enabled(), c.innerLayer > 0);
        if (c.innerLayer > 0) {
            EXPECT_EQ(inner(c.category).sprite, subject(c.category).sprite);
            EXPECT_FLOAT_EQ(scaleOf(*subjectSlot(c.category).child(0)).x, c.innerLayer);
        }
        // This exact log line belongs to the StageDecor pop alone, once per tap. The count holds
        // per case because SetUp cleared the log.
        EXPECT_EQ(logCount("dfdfhjdfhkfe"), std::string(c.theme) == "StageDecor" ? 1 : 0);
    }
}

// Slot 2 starts at full size, so the 0 at the end shows that the tap shrinks it first and that no
// theme rule then grows it again.
TEST_F(EventTest, AnUnknownThemeWordLeavesTheSlotAtNothing) {
    GameManager::Instance().themeName = "home";
    load();
    openCategory(2);
    tapItem(0);
    advance(1.5);
    EXPECT_FALSE(subject(2).enabled());
    EXPECT_EQ(scaleOf(subjectSlot(2)).x, 0.0f);
    EXPECT_EQ(screen_->ObjectId, 0) << "the item still counts as applied";
}

// Category 1's layer starts disabled and is switched on by a tap in category 4, before a frame has
// run.
TEST_F(EventTest, AnyAppliedItemShowsTheSecondCategorysLayer) {
    load();
    ASSERT_FALSE(subject(1).enabled());
    openCategory(4);
    tapItem(0);
    EXPECT_TRUE(subject(1).enabled());
}

TEST_F(EventTest, AThumbnailMatchingNothingShrinksTheSlotUntilAMatchingTap) {
    load();
    openCategory(2);
    tapItem(0);
    advance(1.2);
    ASSERT_FLOAT_EQ(scaleOf(subjectSlot(2)).x, 1.0f);
    // A thumbnail of another category's item: no item of category 2 carries its name.
    itemSlot(1).child(0)->getComponent<platform::UiImage>()->setSprite(
        engine_->assets().sprite(thumb(4, 1)));
    const int before = AdCountdownManager::instance->amount;
    tapItem(1);
    advance(1.2);
    EXPECT_EQ(scaleOf(subjectSlot(2)).x, 0.0f);
    EXPECT_EQ(AdCountdownManager::instance->amount, before + 1);
    // A tap without a match also clears the selected frame, opens no popup even though item 1 is
    // ad-locked, and leaves ObjectId at the earlier item 0.
    for (int i = 0; i < kSlots; ++i) {
        EXPECT_EQ(nameOf(itemSlot(i).getComponent<platform::UiImage>()->sprite()),
                  "item_frame_unselected");
    }
    EXPECT_FALSE(shown("Purchase"));
    EXPECT_FALSE(shown("Video"));
    EXPECT_EQ(screen_->ObjectId, 0);
    tapItem(0);
    advance(1.2);
    EXPECT_FLOAT_EQ(scaleOf(subjectSlot(2)).x, 1.0f);
}

TEST_F(EventTest, EveryTapCountsTowardsTheCountdownLockedOrRepeated) {
    load();
    openCategory(1);
    const int before = AdCountdownManager::instance->amount;
    // Free item twice, ad item once, coin item twice: each of the five taps adds one, whatever the
    // lock.
    for (int i : {0, 0, 1, 2, 2}) tapItem(i);
    EXPECT_EQ(AdCountdownManager::instance->amount, before + 5);
}

TEST_F(EventTest, LockedTapsPutTheItemOnAndOpenTheirPopup) {
    load();
    openCategory(1);
    tapItem(2);
    EXPECT_EQ(nameOf(subject(1).sprite), stemOf(1, 2));
    EXPECT_EQ(screen_->ObjectId, 2);
    EXPECT_TRUE(shown("Purchase"));
    // Child 3 of Items is the Preview button, after Bar, PanelBg and Strip.
    EXPECT_FALSE(object("Canvas/Items").child(3)->ownActive()) << "the preview button hides";
    EXPECT_EQ(object("Canvas/Purchase/Main/Price").getComponent<platform::TextLabel>()->text,
              "150");
    EXPECT_EQ(
        nameOf(object("Canvas/Purchase/Frame/Preview").getComponent<platform::UiImage>()->sprite()),
        stemOf(1, 2));

    // Counts requests of the rewarded format only, since the ad manager may also ask for others.
    // The test compares before and after because loading can already have asked for a rewarded ad.
    const auto rewardedRequests = [] {
        int n = 0;
        for (const auto& r : net::recordedRequests()) n += r.format == net::AdFormat::Rewarded;
        return n;
    };
    const int requests = rewardedRequests();
    tapItem(1);
    EXPECT_EQ(nameOf(subject(1).sprite), stemOf(1, 1));
    EXPECT_TRUE(shown("Video"));
    EXPECT_EQ(
        nameOf(object("Canvas/Video/Frame/Preview").getComponent<platform::UiImage>()->sprite()),
        stemOf(1, 1));
    EXPECT_GT(rewardedRequests(), requests) << "a new rewarded ad is asked for";
}

TEST_F(EventTest, OpeningAnotherCategoryWithAPopupUpPutsItemZeroBack) {
    // WeddingCake is used because its category 2 also dresses the inner layer, so both layers have
    // to be put back: saree_03 returns to saree_01 on each.
    GameManager::Instance().themeName = "WeddingCake";
    load();
    openCategory(2);
    tapItem(2);
    advance(1.1);
    ASSERT_TRUE(shown("Purchase"));
    ASSERT_EQ(nameOf(inner(2).sprite), stemOf(2, 2));
    openCategory(3);
    EXPECT_FALSE(shown("Purchase"));
    EXPECT_FALSE(shown("Video"));
    EXPECT_TRUE(subject(2).enabled());
    EXPECT_EQ(nameOf(subject(2).sprite), stemOf(2, 0));
    EXPECT_EQ(nameOf(inner(2).sprite), stemOf(2, 0)) << "the cake's inner layer comes off too";
    EXPECT_FLOAT_EQ(scaleOf(subjectSlot(2)).x, 1.0f) << "the slot keeps its scale";
}

}  // namespace
}  // namespace events_testing
