// The four full-screen formats: shows with and without a ready ad, the loaded flags, rewards
// and the rewarded-callback contract.
#include "ads_fixture.h"

using namespace ads_testing;
using platform::LogLevel;

namespace {

struct RewardProbe {
    std::vector<std::string> order;  // what ran, in order
};

}  // namespace

class FullScreenTest : public AdsTest {
  protected:
    AdsManager* manager = nullptr;
    void SetUp() override {
        AdsTest::SetUp();
        manager = addManager();
        manager->InitializeSDK();
        frames();
        platform::log::clear();
    }
};

TEST_F(FullScreenTest, ShowWithNothingShowableLogsAtTheFormatsLevelAndLoads) {
    struct Case {
        const char* name;
        std::function<void(AdsManager&)> show;
        net::AdFormat format;
        const char* notReady;
        LogLevel level;
    };
    const Case cases[] = {
        {"app-open", [](AdsManager& m) { m.ShowAppOpenAd(); }, net::AdFormat::AppOpen,
         "App open ad is not ready yet.", LogLevel::Error},
        {"interstitial", [](AdsManager& m) { m.ShowInterstitialAd(); }, net::AdFormat::Interstitial,
         "Interstitial ad is not ready yet.", LogLevel::Info},
        {"rewarded", [](AdsManager& m) { m.ShowRewardedAd(nullptr); }, net::AdFormat::Rewarded,
         "Rewarded ad is not ready yet.", LogLevel::Error},
    };
    for (const Case& c : cases) {
        // A load while a ready ad is held destroys it; a show right after finds nothing.
        net::AdFormat format = c.format;
        if (format == net::AdFormat::AppOpen) manager->InitializeSDK();
        if (format == net::AdFormat::Interstitial) manager->InitializeSDK();
        if (format == net::AdFormat::Rewarded) manager->LoadRewardedAd();
        platform::log::clear();
        const int before = requestCount(format);
        c.show(*manager);
        EXPECT_EQ(levelOf(c.notReady), c.level) << c.name;
        EXPECT_EQ(requestCount(format), before + 1) << c.name;
        frames();
        // The ad that then loads is not shown by itself.
        EXPECT_EQ(net::shownAdFormat(), std::nullopt) << c.name;
        c.show(*manager);
        EXPECT_EQ(net::shownAdFormat(), std::string(net::adFormatName(format))) << c.name;
        net::closeShownAd();
        frames();
    }
}

TEST_F(FullScreenTest, InterstitialFlagFollowsLoadCloseNotReadyAndFailureToOpen) {
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);
    manager->ShowInterstitialAd();
    EXPECT_TRUE(platform::log::contains("Showing interstitial ad."));
    frames();
    EXPECT_TRUE(manager->IsInterstitialAdLoaded) << "showing does not clear it";
    net::closeShownAd();
    frames(1);
    EXPECT_EQ(logLinesWith({"Interstitial ad full screen content closed.", "Loading the"}),
              (std::vector<std::string>{"Interstitial ad full screen content closed.",
                                        "Loading the interstitial ad."}));
    frames();
    EXPECT_TRUE(manager->IsInterstitialAdLoaded) << "the next interstitial has loaded";

    // Not ready while a load is pending: the flag goes false even so.
    net::AdSettings slow = net::instantSettings();
    slow.format(net::AdFormat::Interstitial).latencyMin = 5;
    slow.format(net::AdFormat::Interstitial).latencyMax = 5;
    net::setSettings(slow);
    manager->InitializeSDK();
    manager->IsInterstitialAdLoaded = true;
    manager->ShowInterstitialAd();
    EXPECT_FALSE(manager->IsInterstitialAdLoaded);
    advance(6);
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);

    // Failing to open clears the flag and loads nothing.
    net::AdSettings failing = net::instantSettings();
    failing.format(net::AdFormat::Interstitial).openFailureRate = 1;
    net::setSettings(failing);
    const int before = requestCount(net::AdFormat::Interstitial);
    platform::log::clear();
    manager->ShowInterstitialAd();
    frames();
    EXPECT_FALSE(manager->IsInterstitialAdLoaded);
    const net::AdError failed{net::kShowErrorFailedToOpen, "sim.ads", "The ad failed to open."};
    EXPECT_EQ(levelOf("Interstitial ad failed to open full screen content with error : " +
                      failed.toString()),
              LogLevel::Error);
    EXPECT_EQ(requestCount(net::AdFormat::Interstitial), before);
}

TEST_F(FullScreenTest, RewardedShowRaisesTheEventThenTheCallbackThenLogs) {
    RewardProbe probe;
    manager->Events().onRewardedVideoAdRewarded.AddListener(
        [&] { probe.order.push_back("event"); });
    manager->ShowRewardedAd([&](net::Reward rwd) {
        probe.order.push_back("callback " + rwd.type + " " + std::to_string(int(rwd.amount)));
        probe.order.push_back(platform::log::contains("Rewarded ad rewarded the user.")
                                  ? "logged before"
                                  : "not logged yet");
    });
    net::rewardShownAd();
    frames();
    EXPECT_EQ(probe.order,
              (std::vector<std::string>{"event", "callback coins 10", "not logged yet"}));
    EXPECT_EQ(logCount("Rewarded ad rewarded the user. Type: coins, amount: 10."), 1);
    EXPECT_EQ(requestCount(net::AdFormat::Rewarded), 2) << "closing loads the next one";
}

TEST_F(FullScreenTest, RewardedCallbackRunsOnlyForAShowableAdAndAnEarnedReward) {
    int calls = 0;
    auto count = [&](net::Reward) { ++calls; };
    // Closed before the reward was earned.
    manager->ShowRewardedAd(count);
    net::closeShownAd();
    frames();
    EXPECT_EQ(calls, 0);
    // Asked while the next one is still loading: the request is dropped for good.
    net::AdSettings slow = net::instantSettings();
    slow.format(net::AdFormat::Rewarded).latencyMin = 2;
    slow.format(net::AdFormat::Rewarded).latencyMax = 2;
    net::setSettings(slow);
    manager->LoadRewardedAd();
    manager->ShowRewardedAd(count);
    EXPECT_EQ(levelOf("Rewarded ad is not ready yet."), LogLevel::Error);
    advance(3);
    net::rewardShownAd();
    frames();
    EXPECT_EQ(calls, 0);
    // No callback at all: the event and the line still come.
    int raised = 0;
    manager->Events().onRewardedVideoAdRewarded.AddListener([&] { ++raised; });
    manager->ShowRewardedAd(nullptr);
    net::rewardShownAd();
    frames();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(logCount("Rewarded ad rewarded the user. Type: coins, amount: 10."), 1);
}

TEST_F(FullScreenTest, TwoShowsNeverSwapCallbacks) {
    std::vector<std::string> got;
    manager->ShowRewardedAd([&](net::Reward) { got.push_back("first"); });
    net::rewardShownAd();
    frames();
    manager->ShowRewardedAd([&](net::Reward) { got.push_back("second"); });
    net::rewardShownAd();
    frames();
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
}

TEST_F(FullScreenTest, FirstRewardedInterstitialIsNeverReadyALaterOneShowsAndRewards) {
    int raised = 0;
    manager->Events().onRewardedInterAdRewarded.AddListener([&] { ++raised; });
    manager->ShowRewardedInterstitialAd();
    EXPECT_EQ(levelOf("Rewarded Interstitial ad is not ready yet."), LogLevel::Error);
    EXPECT_FALSE(manager->IsRewardedInterstitialAdLoaded);
    frames();
    EXPECT_TRUE(manager->IsRewardedInterstitialAdLoaded);
    manager->ShowRewardedInterstitialAd();
    EXPECT_EQ(net::shownAdFormat(), std::string("rewarded-interstitial"));
    net::AdSettings slow = net::instantSettings();
    slow.format(net::AdFormat::RewardedInterstitial).latencyMin = 1;
    slow.format(net::AdFormat::RewardedInterstitial).latencyMax = 1;
    net::setSettings(slow);
    net::rewardShownAd();
    frames();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(logLinesWith({"ewarded interstitial ad"}),
              (std::vector<std::string>{
                  "Loading the rewarded interstitial ad.",
                  logLinesWith({"Rewarded interstitial ad loaded with response : "}).at(0),
                  "Rewarded interstitial ad full screen content opened.",
                  "Rewarded interstitial ad recorded an impression.",
                  "Rewarded interstitial ad paid 5000 INR.",
                  "Rewarded interstitial ad rewarded the user. Type: coins, amount: 5.",
                  "Rewarded interstitial ad full screen content closed.",
                  "Loading the rewarded interstitial ad."}));
    EXPECT_FALSE(manager->IsRewardedInterstitialAdLoaded) << "closed; the next is loading";
}

TEST_F(FullScreenTest, AppOpenShowLogsItsEventsWordForWord) {
    ASSERT_TRUE(manager->IsAppOpenAdAvailable());
    manager->ShowAppOpenAd();
    net::closeShownAd();
    frames();
    EXPECT_EQ(logLinesWith({"pp open ad"}),
              (std::vector<std::string>{
                  "Showing app open ad.", "App open ad full screen content opened.",
                  "App open ad recorded an impression.", "App open ad paid 1500 INR.",
                  "App open ad full screen content closed.", "Loading the app open ad.",
                  logLinesWith({"App open ad loaded with response : "}).at(0)}));
    EXPECT_TRUE(manager->IsAppOpenAdAvailable());
    const auto requests = net::recordedRequests();
    EXPECT_EQ(requests.back().orientation, net::ScreenOrientation::Portrait);
}
