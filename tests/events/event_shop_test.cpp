// Buying and unlocking tried-on items, the coin shop, and the way out: preview, completion,
// reward, claim, home and replay.
#include "core/database.h"
#include "events_fixture.h"
#include "platform/services/analytics/analytics.h"

#include <set>

namespace events_testing {
namespace {

namespace analytics = platform::analytics;

// These tests begin with an item tried on but not paid for. They compare three things that can
// change apart: the stored unlock, the worn sprite and the visible popups and buttons.
class EventShopTest : public EventTest {
  protected:
    // Category 1 open, its 150-coin item tried on and offered.
    void tryCoinItem() {
        // Tests that need a balance set it before this call, as start-up shows the stored coins.
        // The ASSERT ends only this helper, so the calling test runs on after a failure.
        load();
        advance(4);
        openCategory(1);
        tapItem(2);
        ASSERT_TRUE(shown("Purchase"));
    }
    // Reads the button's own flag, so a hidden parent would not change the answer.
    bool previewShown() { return object("Canvas/Items").child(3)->ownActive(); }
    platform::SceneObject& coinBadge() { return *itemSlot(2).child(3); }
};

TEST_F(EventShopTest, BuyingWithExactlyThePriceUnlocksAndLeavesNothing) {
    // 150 coins against a price of 150 is the edge where buying must still work, leaving 0; the
    // next test has 149 and is refused.
    setCoins(kCoinPrice);
    tryCoinItem();
    press("Canvas/Purchase/Main");
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(coinBar(), "0");
    // With false and 0 the call reads the record: 1 means unlocked, 0 still locked.
    EXPECT_EQ(Database::Unlock(1, 2, false, 0), 1);
    EXPECT_FALSE(shown("Purchase"));
    EXPECT_FALSE(coinBadge().ownActive());
    EXPECT_TRUE(previewShown());
    EXPECT_EQ(nameOf(subject(1).sprite), stemOf(1, 2)) << "the bought item stays on";
}

TEST_F(EventShopTest, OneCoinShortOpensTheShopAndPutsItemZeroBack) {
    setCoins(kCoinPrice - 1);
    tryCoinItem();
    press("Canvas/Purchase/Main");
    EXPECT_EQ(coins(), kCoinPrice - 1);
    EXPECT_EQ(Database::Unlock(1, 2, false, 0), 0);
    EXPECT_FALSE(shown("Purchase"));
    EXPECT_TRUE(shown("Store"));
    EXPECT_EQ(nameOf(subject(1).sprite), stemOf(1, 0));
    EXPECT_FALSE(previewShown());
    // The shop has two ways out. Close only hides it, while Cancel also brings back the preview
    // button, so the two are pressed in turn from the same hidden state.
    press("Canvas/Store/Close");
    EXPECT_FALSE(shown("Store"));
    EXPECT_FALSE(previewShown()) << "closing the shop leaves the preview button as it was";
    press("Canvas/Add");
    press("Canvas/Store/Cancel");
    EXPECT_FALSE(shown("Store"));
    EXPECT_TRUE(previewShown());
}

TEST_F(EventShopTest, APriceThatIsNotANumberUnlocksNothing) {
    // Empty, letters, digits with a tail, and a number too large for a 32-bit int. With 500 coins
    // "15x" would be affordable if it were read as 15.
    for (const char* price : {"", "abc", "15x", "99999999999999"}) {
        SCOPED_TRACE(price);
        TearDown();
        SetUp();
        setCoins(500);
        tryCoinItem();
        // The price is taken from the label's text at the press, so changing the text is enough to
        // break it.
        object("Canvas/Purchase/Main/Price").getComponent<platform::TextLabel>()->text = price;
        // Clears what start-up logged, so only lines from the press are counted.
        platform::log::clear();
        press("Canvas/Purchase/Main");
        EXPECT_EQ(coins(), 500);
        EXPECT_EQ(Database::Unlock(1, 2, false, 0), 0);
        int errors = 0;
        for (const auto& line : platform::log::lines()) {
            // Exactly one error must name the item and its category.
            errors += line.level == platform::LogLevel::Error &&
                      line.text.find("item 2 in category 1") != std::string::npos;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_FALSE(shown("Purchase"));
        EXPECT_FALSE(shown("Store"));
        EXPECT_TRUE(previewShown());
        EXPECT_EQ(nameOf(subject(1).sprite), stemOf(1, 0)) << "the unpaid try-on comes off";
    }
}

TEST_F(EventShopTest, LeavingThePopupKeepsTheItemClosingItPutsItemZeroBack) {
    tryCoinItem();
    // Later and Close differ: Later leaves the unpaid item on without unlocking it, Close puts
    // item 0 back. Both bring back the preview button.
    press("Canvas/Purchase/Later");
    EXPECT_FALSE(shown("Purchase"));
    EXPECT_TRUE(previewShown());
    EXPECT_EQ(nameOf(subject(1).sprite), stemOf(1, 2));
    EXPECT_EQ(Database::Unlock(1, 2, false, 0), 0);

    tapItem(1);
    ASSERT_TRUE(shown("Video"));
    press("Canvas/Video/Close");
    EXPECT_TRUE(analytics::wasEventHanded("Close_btn"));
    EXPECT_FALSE(shown("Video"));
    EXPECT_TRUE(previewShown());
    EXPECT_TRUE(subject(1).enabled());
    EXPECT_EQ(nameOf(subject(1).sprite), stemOf(1, 0));
}

TEST_F(EventShopTest, AWatchedAdUnlocksTheItemForEveryScreenSharingItsRecord) {
    load();
    advance(4);
    openCategory(1);
    tapItem(1);
    // 0.2 s is 12.8 frames, rounded to 13.
    advance(0.2);  // the rewarded ad the tap asked for arrives
    press("Canvas/Video/Main");
    EXPECT_TRUE(analytics::wasEventHanded("watchad_btn"));
    ASSERT_EQ(net::shownAdFormat(), "rewarded");
    net::rewardShownAd();
    // Ad events are handed to the game by the hook at a frame's start, so frames must pass before
    // the unlock can be read.
    frame();
    frame();
    EXPECT_EQ(Database::Unlock(1, 1, false, 0), 1);
    EXPECT_FALSE(itemSlot(1).child(2)->ownActive());
    EXPECT_FALSE(shown("Video"));
    EXPECT_FALSE(previewShown()) << "the next operation that shows it does";
    EXPECT_EQ(nameOf(subject(1).sprite), stemOf(1, 1));
    // Leaving the category and returning fills the slots anew; the badge staying away shows that
    // the unlock holds beyond the slot's current state.
    openCategory(2);
    openCategory(1);
    EXPECT_FALSE(itemSlot(1).child(2)->ownActive());
}

TEST_F(EventShopTest, AWatchedCoinAdPaysOneHundredOnce) {
    setCoins(7);
    load();
    press("Canvas/Add");
    ASSERT_TRUE(shown("Store"));
    advance(0.2);
    press("Canvas/Store/Watch");
    ASSERT_EQ(net::shownAdFormat(), "rewarded");
    net::rewardShownAd();
    // A full second leaves time for a second payment, so 107 means that the 100 came once.
    advance(1);
    EXPECT_EQ(coins(), 107);
    EXPECT_EQ(coinBar(), "107");
    EXPECT_FALSE(shown("Store"));
    EXPECT_GT(platform::ItemFlyEffect::instance->flyingCount(), 0);
}

TEST_F(EventShopTest, PacksCreditTheirRowsNumberTheAdPackOnlyOnceItsRewardComes) {
    setCoins(10);
    load();
    press("Canvas/Add");
    press("Canvas/Store/Pack/Buy");
    // 10 + 250 at the press, with no ad in between. The other pack adds its 50 only after the
    // reward, giving 310.
    EXPECT_EQ(coins(), 260);
    EXPECT_EQ(coinBar(), "260");
    // Purchasecoins holds the button just pressed; the number credited stands in the same row as
    // that button.
    EXPECT_EQ(screen_->Purchasecoins.get(), &object("Canvas/Store/Pack/Buy"));
    advance(0.2);
    press("Canvas/Store/AdPack/Buy");
    ASSERT_EQ(net::shownAdFormat(), "rewarded");
    EXPECT_EQ(coins(), 260) << "nothing before the reward";
    net::rewardShownAd();
    advance(1);
    EXPECT_EQ(coins(), 310);
    EXPECT_EQ(coinBar(), "310");
}

class EventFinishTest : public EventTest {};

TEST_F(EventFinishTest, PreviewGrowsTheFirstLayerWhateverIsOpenAndBackReturns) {
    load();
    advance(4);
    openCategory(3);
    press("Canvas/Items/Preview");
    EXPECT_FALSE(object("Canvas").child(0)->ownActive()) << "the panels go";
    EXPECT_TRUE(shown("Complete"));
    advance(1.1);
    // The preview grows slot 0 to 1, not to the 0.73 of its theme, and Back leaves it at 1.
    EXPECT_FLOAT_EQ(subjectSlot(0).localScale().x, 1.0f);
    press("Canvas/Complete/Back");
    EXPECT_TRUE(object("Canvas").child(0)->ownActive());
    EXPECT_FALSE(shown("Complete"));
    EXPECT_FLOAT_EQ(subjectSlot(0).localScale().x, 1.0f);
}

TEST_F(EventFinishTest, SubmitDrawsFifteenToTwentyNine) {
    load();
    std::set<int> seen;
    // 15 to 29 are 15 values. With even draws, 200 rounds miss one of them about once in 65,000
    // runs, so the test can ask for all of them.
    for (int i = 0; i < 200; ++i) {
        screen_->Submit_btn();
        EXPECT_GE(screen_->cash, 15);
        EXPECT_LE(screen_->cash, 29);
        seen.insert(screen_->cash);
        EXPECT_EQ(
            object("Canvas/Reward/Win/Amount/Value").getComponent<platform::TextLabel>()->text,
            std::to_string(screen_->cash));
    }
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_TRUE(shown("Reward"));
}

TEST_F(EventFinishTest, TheClaimCreditsOnceFliesAtSevenTenthsAndLeavesASecondLater) {
    setCoins(40);
    load();
    press("Canvas/Items/Preview");
    press("Canvas/Complete/Submit");
    const int won = screen_->cash;
    press("Canvas/Reward/Claim");
    press("Canvas/Reward/Claim");
    EXPECT_EQ(coins(), 40 + won) << "credited at the press, once";
    // 0.6 s rounds to 38 frames, or 0.594 s, and the 0.15 s below adds 10 for 0.75 s in all. The
    // flight at 0.7 s falls between the two checks, and until then the bar shows the old 40
    // although the store is already credited.
    advance(0.6);
    EXPECT_EQ(platform::ItemFlyEffect::instance->flyingCount(), 0);
    EXPECT_EQ(coinBar(), "40");
    advance(0.15);
    EXPECT_GT(platform::ItemFlyEffect::instance->flyingCount(), 0);
    EXPECT_EQ(coinBar(), std::to_string(40 + won)) << "the bar grows by the amount shown";
    // A third claim, made while the first is under way, must neither pay again nor delay the exit.
    screen_->Claim();
    advance(0.9);
    // The fixture's objects were adopted rather than loaded as a numbered scene, so the index is
    // -1 until the exit loads scene 2. The checks fall at about 1.66 s and 1.86 s, either side of
    // 1.7 s.
    EXPECT_EQ(engine_->activeSceneIndex(), -1);
    advance(0.2);
    EXPECT_EQ(engine_->activeSceneIndex(), 2);
    EXPECT_EQ(GameManager::Instance().themeName, "home");
    EXPECT_EQ(coins(), 40 + won);
}

TEST_F(EventFinishTest, HomeAndReplayLeaveTheirWay) {
    struct Case {
        const char* button;
        int scene;
    };
    for (const Case& c : {Case{"Canvas/Home", 2}, Case{"Canvas/Replay", 0}}) {
        SCOPED_TRACE(c.button);
        TearDown();
        SetUp();
        load();
        // Replay must keep this word, while Home replaces it with "home". The event check relies
        // on SetUp having cleared the analytics between the two cases.
        GameManager::Instance().themeName = "Mehndi";
        press(c.button);
        advance(0.5);
        EXPECT_EQ(engine_->activeSceneIndex(), c.scene);
        EXPECT_EQ(GameManager::Instance().themeName, c.scene == 2 ? "home" : "Mehndi");
        EXPECT_EQ(analytics::wasEventHanded("home_btn"), c.scene == 2);
    }
}

}  // namespace
}  // namespace events_testing
