// The countdown before an interstitial: 3-2-1-0 a second apart, the interstitial 0.3 s later,
// the panel closed 0.4 s after that; dismissing; no network; overlapping countdowns.
#include "ads_fixture.h"
#include "shipped_scene.h"

using namespace ads_testing;

class CountdownTest : public AdsTest {
  protected:
    AdsManager* manager = nullptr;
    AdCountdownManager* countdown = nullptr;
    platform::SceneObject* panel = nullptr;
    platform::TextLabel* label = nullptr;

    void SetUp() override {
        AdsTest::SetUp();
        manager = addManager();
        manager->InitializeSDK();
        // The countdown of the dress-up scene, as it ships.
        testing_support::adoptUnderCanvas(
            engine(), testing_support::takeFromShippedScene(engine(), 5, "Canvas/AdCountdown"));
        countdown = AdCountdownManager::instance.get();
        panel = engine().findPath("Canvas/AdCountdown/AdCountdownPanel");
        frames();
        platform::log::clear();
    }
    // What a scene's item handler does on each tap.
    void tap() {
        AdCountdownManager* c = AdCountdownManager::instance.get();
        c->amount += 1;
        if (c->amount >= c->totalAdCount) c->ShowAdDialogue();
    }
    std::string shown() {
        return engine()
            .findPath("Canvas/AdCountdown/AdCountdownPanel/Frame/Timer")
            ->getComponent<platform::TextLabel>()
            ->text;
    }
    int interstitialAsks() {
        return logCount("Showing interstitial ad.") + logCount("Interstitial ad is not ready yet.");
    }
};

TEST_F(CountdownTest, TenthTapCountsDownThenAsksForAnInterstitialAndClosesAfter4Point7Seconds) {
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(countdown->totalAdCount, 10);
    for (int i = 0; i < 9; ++i) tap();
    EXPECT_FALSE(panel->ownActive());
    tap();
    EXPECT_TRUE(panel->ownActive());
    // Label and state within each step; frames are 1/64 s, so the interstitial is asked on the
    // frame at 4.3125 s and the panel closes on the frame at 4.71875 s.
    struct Step {
        double at;
        const char* label;
        bool open;
        int amount;
        int asks;
    };
    const Step steps[] = {{0.5, "3", true, 10, 0},   {1.5, "2", true, 10, 0},
                          {2.5, "1", true, 10, 0},   {3.5, "0", true, 10, 0},
                          {4.25, "0", true, 10, 0},  {4.3125, "0", true, 0, 1},
                          {4.6875, "0", true, 0, 1}, {4.75, "0", false, 0, 1}};
    double now = 0;
    for (const Step& s : steps) {
        advance(s.at - now);
        now = s.at;
        EXPECT_EQ(shown(), s.label) << s.at;
        EXPECT_EQ(panel->ownActive(), s.open) << s.at;
        EXPECT_EQ(countdown->amount, s.amount) << s.at;
        EXPECT_EQ(interstitialAsks(), s.asks) << s.at;
    }
    EXPECT_EQ(net::shownAdFormat(), std::string("interstitial"));
    // The next countdown needs another ten taps.
    for (int i = 0; i < 9; ++i) tap();
    EXPECT_FALSE(panel->ownActive());
}

TEST_F(CountdownTest, DismissClosesThePanelKeepsTheCountAndTheNextTapRestarts) {
    countdown->amount = 10;
    countdown->ShowAdDialogue();
    advance(1.5);
    engine()
        .findPath("Canvas/AdCountdown/AdCountdownPanel/Frame/Dismiss")
        ->getComponent<platform::Button>()
        ->click();
    EXPECT_FALSE(panel->ownActive());
    advance(4);
    EXPECT_EQ(interstitialAsks(), 0);
    EXPECT_EQ(countdown->amount, 10);
    tap();
    EXPECT_TRUE(panel->ownActive());
    advance(0.5);
    EXPECT_EQ(shown(), "3");
}

TEST_F(CountdownTest, NoNetworkOnlyLogsOnEveryTapFromTheTenth) {
    platform::overrideReachability(platform::Reachability::NotReachable);
    for (int i = 0; i < 12; ++i) tap();
    EXPECT_EQ(logCount("Error. Check internet connection!"), 3);
    EXPECT_EQ(platform::log::lines().back().level, platform::LogLevel::Info);
    EXPECT_FALSE(panel->ownActive());
    EXPECT_EQ(countdown->amount, 12);
    platform::overrideReachability(platform::Reachability::ReachableViaCarrierDataNetwork);
    tap();
    EXPECT_TRUE(panel->ownActive());
}

TEST_F(CountdownTest, OverlappingCountdownsEachAskAndDismissStopsOnlyTheLast) {
    for (int i = 0; i < 10; ++i) tap();
    advance(1);
    tap();  // amount is still at the threshold: a second countdown starts
    advance(0.5);
    EXPECT_EQ(shown(), "3") << "the second countdown wrote last";
    countdown->DismissAd();
    EXPECT_FALSE(panel->ownActive());
    advance(4);
    // The first one ran on: it reopened nothing but still reset the count and asked.
    EXPECT_EQ(interstitialAsks(), 1);
    EXPECT_EQ(countdown->amount, 0);

    // Two left running both ask.
    platform::log::clear();
    countdown->amount = 10;
    countdown->ShowAdDialogue();
    advance(0.5);
    countdown->ShowAdDialogue();
    advance(6);
    EXPECT_EQ(interstitialAsks(), 2);
    EXPECT_FALSE(panel->ownActive());
}

TEST_F(CountdownTest, LastCreatedManagerWins) {
    build(R"({"objects": [{"name": "Another", "components": [{"type": "AdCountdownManager",
              "totalAdCount": 4}]}]})");
    ASSERT_TRUE(AdCountdownManager::instance);
    EXPECT_NE(AdCountdownManager::instance.get(), countdown);
    EXPECT_EQ(AdCountdownManager::instance->totalAdCount, 4);
    EXPECT_EQ(AdCountdownManager::instance->amount, 0);
    // Without a panel or label the countdown still reaches its interstitial.
    for (int i = 0; i < 4; ++i) tap();
    advance(5);
    EXPECT_EQ(interstitialAsks(), 1);
}
