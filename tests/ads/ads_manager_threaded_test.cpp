// The ad manager under both delivery threads of the network, and under the network's faults:
// a reward delivered twice, events from ads and views the manager destroyed, a reward that
// arrives after the close. Runs under ThreadSanitizer too.
#include "ads_fixture.h"

using namespace ads_testing;
using Access = AdsManagerTestAccess;

// Each test runs twice, since the bool parameter goes to addManager in start(): true has the
// network raise its events on the main thread, false on a worker. What a test expects must hold
// for both.
class ManagerDeliveryTest : public AdsTest, public ::testing::WithParamInterface<bool> {
  protected:
    // Null until start() has run, so each test calls start() before touching it.
    AdsManager* manager = nullptr;
    // The faults are set before the manager exists, so its very first loads already run under
    // them. The frames let set-up finish, and clearing the log last means later counts cover only
    // what the test itself does.
    void start(net::FaultSettings faults = {}) {
        net::AdSettings settings = net::instantSettings();
        settings.faults = faults;
        net::setSettings(settings);
        manager = addManager(GetParam());
        manager->InitializeSDK();
        frames();
        platform::log::clear();
    }
    // Equal bounds make the delay exact instead of a range. It edits a copy of the current
    // settings, so the faults given to start() and the other formats stay as they were.
    void setLatency(net::AdFormat format, double seconds) {
        net::AdSettings settings = net::currentSettings();
        settings.format(format).latencyMin = seconds;
        settings.format(format).latencyMax = seconds;
        net::setSettings(settings);
    }
};

INSTANTIATE_TEST_SUITE_P(Threads, ManagerDeliveryTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "MainThread" : "Worker"; });

TEST_P(ManagerDeliveryTest, WholeRunOfFormatsEndsInTheSameState) {
    start();
    // Proves the parameter reached the network; otherwise both variants could pass while running
    // on the same thread.
    EXPECT_EQ(net::raiseAdEventsOnMainThread(), GetParam());
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);
    build(R"({"objects": [{"name": "Hooks", "components": [{"type": "AdsCalling"}]}]})");
    frames(1);
    EXPECT_EQ(net::shownAdFormat(), std::string("app-open"));
    net::closeShownAd();
    frames();

    // The flag is true again after the close only because closing one interstitial loads the next.
    manager->ShowInterstitialAd();
    net::closeShownAd();
    frames();
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);

    int rewards = 0;
    // The AdsCalling component built above is still listening, so this one reward also makes it
    // ask for a show of its own. That accounts for the single "not ready" line below.
    manager->ShowRewardedAd([&](net::Reward) { ++rewards; });
    net::rewardShownAd();
    frames();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(logCount("Rewarded Ads Calling "), 0) << "the listener's own show found no ad";
    EXPECT_EQ(logCount("Rewarded ad is not ready yet."), 1);

    manager->ShowTopBanner();
    manager->ShowMrec();
    // Called twice with frames between: the first call gets an ad loaded, the second shows it, so
    // that rewardShownAd() has an ad to reward.
    manager->ShowRewardedInterstitialAd();
    frames();
    manager->ShowRewardedInterstitialAd();
    net::rewardShownAd();
    frames();
    EXPECT_TRUE(manager->IsBannerAdLoaded);
    EXPECT_TRUE(manager->IsMrecAdLoaded);
    EXPECT_EQ(logCount("Rewarded interstitial ad rewarded the user. Type: coins, amount: 5."), 1);
    EXPECT_FALSE(Access::bannerView(*manager)->isVisible()) << "the rectangle hid the banner";
}

TEST_P(ManagerDeliveryTest, RewardDeliveredTwiceIsGrantedOnce) {
    start({.rewardTwice = true});
    int calls = 0;
    int raised = 0;
    // The caller's callback and the public event are counted apart, because a second grant could
    // slip through either one.
    manager->Events().onRewardedVideoAdRewarded.AddListener([&] { ++raised; });
    manager->ShowRewardedAd([&](net::Reward) { ++calls; });
    net::rewardShownAd();
    frames();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(logCount("Rewarded ad rewarded the user. Type: coins, amount: 10."), 1);

    int interRaised = 0;
    manager->Events().onRewardedInterAdRewarded.AddListener([&] { ++interRaised; });
    manager->ShowRewardedInterstitialAd();
    frames();
    manager->ShowRewardedInterstitialAd();
    net::rewardShownAd();
    frames();
    EXPECT_EQ(interRaised, 1);
}

TEST_P(ManagerDeliveryTest, RewardAfterTheCloseStillReachesTheCaller) {
    start({.rewardAfterClose = true});
    int calls = 0;
    manager->ShowRewardedAd([&](net::Reward) { ++calls; });
    net::rewardShownAd();
    frames();
    EXPECT_EQ(calls, 1);
    // The order of the lines matters: the close and the next load are logged before the reward, so
    // neither of them may drop the caller's callback.
    EXPECT_EQ(logLinesWith({"Rewarded ad full screen content closed.", "rewarded the user",
                            "Loading the rewarded ad."}),
              (std::vector<std::string>{
                  "Rewarded ad full screen content closed.", "Loading the rewarded ad.",
                  "Rewarded ad rewarded the user. Type: coins, amount: 10."}));
}

TEST_P(ManagerDeliveryTest, DestroyedAdsAndViewsNeverWriteTheManagersState) {
    start({.eventsAfterDestroy = true});
    // A shown interstitial destroyed by a new load; its late close must not clear the flag
    // of the ad that replaced it, nor destroy that ad with yet another load.
    manager->ShowInterstitialAd();
    manager->InitializeSDK();
    frames();
    const auto replacement = Access::interstitialAd(*manager);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);
    platform::log::clear();
    // Taken after the replacement has loaded, so one more request caused by the late close would
    // show as a difference.
    const int before = requestCount(net::AdFormat::Interstitial);
    net::closeShownAd();
    frames();
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);
    EXPECT_EQ(requestCount(net::AdFormat::Interstitial), before);
    EXPECT_EQ(Access::interstitialAd(*manager), replacement);
    EXPECT_TRUE(replacement->canShowAd());
    EXPECT_EQ(logCount("Interstitial ad full screen content closed."), 0);

    // The rewarded ad the AdsCalling-style listener destroys during its own reward.
    manager->Events().onRewardedVideoAdRewarded.AddListener(
        [m = manager] { m->ShowRewardedAd(nullptr); });
    int calls = 0;
    manager->ShowRewardedAd([&](net::Reward) { ++calls; });
    net::rewardShownAd();
    frames();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(logCount("Rewarded ad full screen content closed."), 0);
    // Each of the two InitializeSDK() calls requests one ad and the listener's show requests the
    // third. A late close that was still obeyed would make it four.
    EXPECT_EQ(requestCount(net::AdFormat::Rewarded), 3) << "set-up, the listener, nothing more";
    ASSERT_NE(Access::rewardedAd(*manager), nullptr);
    EXPECT_TRUE(Access::rewardedAd(*manager)->canShowAd());

    // A banner view destroyed before its load came back: the late load must not mark the
    // slot loaded, whose own view failed.
    setLatency(net::AdFormat::Banner, 1);
    manager->ShowTopBanner();
    // The fill rate drops to 0 only after the top banner has asked, so that load still succeeds
    // while the bottom banner's fails.
    net::AdSettings noFill = net::currentSettings();
    noFill.format(net::AdFormat::Banner).fillRate = 0;
    net::setSettings(noFill);
    manager->ShowBottomBanner();
    platform::log::clear();
    advance(2);
    EXPECT_FALSE(manager->IsBannerAdLoaded);
    // Read with the next check: one banner line in all, and it is the failure, so the destroyed
    // view's success logged nothing.
    EXPECT_EQ(logLinesWith({"Banner view"}).size(), 1u);
    EXPECT_EQ(logLinesWith({"Banner view failed to load"}).size(), 1u);
}

TEST_P(ManagerDeliveryTest, ManagerDestroyedWithWorkInFlightDropsIt) {
    start();
    setLatency(net::AdFormat::Interstitial, 1);
    manager->ShowInterstitialAd();  // not ready: a load is now pending
    build(R"({"objects": [{"name": "Hooks", "components": [{"type": "AdsCalling"}]}]})");
    engine().destroy(manager->sceneObject());
    frames(1);
    ASSERT_FALSE(AdsManager::instance);
    platform::log::clear();
    // Two seconds outlast the one-second latency, so a load still under way would come back here,
    // after its manager is gone.
    advance(2);
    EXPECT_EQ(logLinesWith({"Interstitial ad loaded"}), std::vector<std::string>{});
}
