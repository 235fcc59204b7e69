// The four full-screen formats: shows with and without a ready ad, the loaded flags, rewards
// and the rewarded-callback contract.
#include "ads_fixture.h"

using namespace ads_testing;
using platform::LogLevel;
using Access = AdsManagerTestAccess;

namespace {

// Event, callback and log state all go into one list, so a single comparison checks both that each
// step ran and the order they ran in.
struct RewardProbe {
    std::vector<std::string> order;  // what ran, in order
};

}  // namespace

// Each test starts from a manager whose set-up loads have arrived: an app-open ad, an interstitial
// and a rewarded ad are held and the log is empty. The rewarded interstitial is not part of
// set-up, so its handle starts out null. Requests made by set-up still count in requestCount.
class FullScreenTest : public AdsTest {
  protected:
    // Borrowed from the scene object that the engine owns; it dangles once TearDown resets the
    // engine.
    AdsManager* manager = nullptr;
    void SetUp() override {
        // The base must run first: startManager builds its scene in the engine created there, and
        // the network and preferences must be reset before the manager issues its first requests.
        AdsTest::SetUp();
        manager = startManager();
    }
};

// Walks three formats through the same path: empty the handle, show and expect a not-ready line
// plus one load, then show again once that load has arrived. The interstitial reports at Info, the
// other two at Error.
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
        // InitializeSDK is used here as a way to reload. It starts new loads for app-open,
        // interstitial and rewarded together, and the new load empties the handle before its own
        // ad arrives.
        if (format == net::AdFormat::AppOpen) manager->InitializeSDK();
        if (format == net::AdFormat::Interstitial) manager->InitializeSDK();
        if (format == net::AdFormat::Rewarded) manager->LoadRewardedAd();
        platform::log::clear();
        // Taken after the reload above, so the difference of one below is the request made by the
        // show itself.
        const int before = requestCount(format);
        c.show(*manager);
        // levelOf gives nullopt when the line is missing, so this fails for an absent line as well
        // as for a wrong level.
        EXPECT_EQ(levelOf(c.notReady), c.level) << c.name;
        EXPECT_EQ(requestCount(format), before + 1) << c.name;
        frames();
        // The ad that then loads is not shown by itself.
        EXPECT_EQ(net::shownAdFormat(), std::nullopt) << c.name;
        c.show(*manager);
        EXPECT_EQ(net::shownAdFormat(), std::string(net::adFormatName(format))) << c.name;
        // The ad has to leave the screen before the next case shows its own; the frames after it
        // deliver the close and the load that follows.
        net::closeShownAd();
        frames();
    }
}

// Follows one flag through four events in sequence, each part starting from the state the previous
// one left. Loading sets it; closing, a not-ready show and a failure to open clear it; showing
// alone leaves it as it was.
TEST_F(FullScreenTest, InterstitialFlagFollowsLoadCloseNotReadyAndFailureToOpen) {
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);
    manager->ShowInterstitialAd();
    EXPECT_TRUE(platform::log::contains("Showing interstitial ad."));
    frames();
    EXPECT_TRUE(manager->IsInterstitialAdLoaded) << "showing does not clear it";
    net::closeShownAd();
    frames(1);
    // The needles leave out the show's own lines and the loaded line, so what remains is the order
    // that matters: the close is logged before the next load begins.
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
    // Set-up under the slow settings drops the held interstitial and starts a load that takes 5
    // seconds, which leaves a window with nothing to show.
    manager->InitializeSDK();
    // Set by hand so that the false expected below can come only from the show. Without this the
    // flag might already be false and the check would prove nothing.
    manager->IsInterstitialAdLoaded = true;
    manager->ShowInterstitialAd();
    EXPECT_FALSE(manager->IsInterstitialAdLoaded);
    // 6 seconds is 384 frames of 1/64 s, past the 5 second latency of both the set-up load and the
    // one the not-ready show started.
    advance(6);
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);

    // Failing to open clears the flag and loads nothing.
    net::AdSettings failing = net::instantSettings();
    // The held ad was loaded under the earlier settings. The new rate still applies to it, because
    // opening is decided when the ad is shown.
    failing.format(net::AdFormat::Interstitial).openFailureRate = 1;
    net::setSettings(failing);
    const int before = requestCount(net::AdFormat::Interstitial);
    platform::log::clear();
    manager->ShowInterstitialAd();
    frames();
    EXPECT_FALSE(manager->IsInterstitialAdLoaded);
    // Built from the same code, domain and message as the network's error, so toString gives the
    // exact tail of the logged line.
    const net::AdError failed{net::kShowErrorFailedToOpen, "sim.ads", "The ad failed to open."};
    EXPECT_EQ(levelOf("Interstitial ad failed to open full screen content with error : " +
                      failed.toString()),
              LogLevel::Error);
    // This differs from a close, which requests the next ad. After a failure to open, a new load
    // waits for the next show that finds nothing ready.
    EXPECT_EQ(requestCount(net::AdFormat::Interstitial), before);
}

// Fixes the order inside one reward: the scene event first, then the caller's callback, then the
// log line. Code that listens to the event can therefore run before the caller has been paid out.
TEST_F(FullScreenTest, RewardedShowRaisesTheEventThenTheCallbackThenLogs) {
    RewardProbe probe;
    manager->Events().onRewardedVideoAdRewarded.AddListener(
        [&] { probe.order.push_back("event"); });
    manager->ShowRewardedAd([&](net::Reward rwd) {
        probe.order.push_back("callback " + rwd.type + " " + std::to_string(int(rwd.amount)));
        // The log is searched while the callback is running, which is the one moment that can tell
        // whether the line was written before or after it.
        probe.order.push_back(platform::log::contains("Rewarded ad rewarded the user.")
                                  ? "logged before"
                                  : "not logged yet");
    });
    net::rewardShownAd();
    frames();
    EXPECT_EQ(probe.order,
              (std::vector<std::string>{"event", "callback coins 10", "not logged yet"}));
    EXPECT_EQ(logCount("Rewarded ad rewarded the user. Type: coins, amount: 10."), 1);
    // One request comes from set-up and one from the close, which makes 2.
    EXPECT_EQ(requestCount(net::AdFormat::Rewarded), 2) << "closing loads the next one";
}

// Three situations share one counter: closed early, asked while loading, and shown without a
// callback. The counter must still be 0 after the first two, and the third passes no callback to
// count.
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
    // Reloading under the 2 second latency destroys the ready ad, so the show on the next line
    // finds nothing and its callback is discarded.
    manager->LoadRewardedAd();
    manager->ShowRewardedAd(count);
    EXPECT_EQ(levelOf("Rewarded ad is not ready yet."), LogLevel::Error);
    // 3 seconds outlasts the 2 second latency, so an ad is ready by now. Had the earlier request
    // been kept, the ad could have opened itself with the old callback.
    advance(3);
    // No ad should be on screen here. The call would raise the counter only if the dropped request
    // had opened an ad after all.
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
    // The count covers the whole test, since the log has not been cleared since set-up. It is 1
    // because neither earlier part earned a reward.
    EXPECT_EQ(logCount("Rewarded ad rewarded the user. Type: coins, amount: 10."), 1);
}

// Each callback belongs to the show it was passed to. If the first were kept for the next ad, or
// run again by it, the list would hold a wrong or a third entry.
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

// Set-up does not request this format, so the first show can only report not ready and start a
// load. The second show uses the ad which that load delivered.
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
    // Set before the close so that the load it triggers takes 1 second. The frames below cover
    // 4/64 s, so the next ad is still pending and the cleared flag can be seen.
    slow.format(net::AdFormat::RewardedInterstitial).latencyMin = 1;
    slow.format(net::AdFormat::RewardedInterstitial).latencyMax = 1;
    net::setSettings(slow);
    net::rewardShownAd();
    frames();
    EXPECT_EQ(raised, 1);
    // The needle drops the first letter to match both "Rewarded" and "rewarded". The not-ready
    // line spells "Interstitial" with a capital, so it does not match and the list begins with the
    // first load.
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

// Checks the complete run of app-open lines from show to reload. The needle without its first
// letter catches both capitalisations, and the loaded line is read back from the log because its
// response text belongs to the particular ad.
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
    // The last request on record is the app-open load that followed the close.
    EXPECT_EQ(requests.back().orientation, net::ScreenOrientation::Portrait);
}

// Every text of the full-screen table, at its level, for each format: a shown ad that is
// clicked and closed; a show that fails to open; a show with nothing showable whose load
// finds no fill.
TEST_F(FullScreenTest, EveryEventWritesItsFormatsTextAtItsLevel) {
    using Lines = std::vector<std::pair<LogLevel, std::string>>;
    constexpr LogLevel I = LogLevel::Info;
    constexpr LogLevel E = LogLevel::Error;
    // The fields loadFailed, loaded and failedToOpen are prefixes, to which the test adds the
    // error or response text. The other texts are whole lines and are compared exactly.
    struct Case {
        net::AdFormat format;
        std::function<void(AdsManager&)> show;
        std::function<std::atomic<bool>*(AdsManager&)> flag;  // null for no loaded flag
        const char* showing;                                  // null: the show writes no line
        const char* load;
        const char* loadFailed;
        const char* loaded;
        const char* paid;
        const char* impression;
        const char* click;
        const char* opened;
        const char* closed;
        const char* failedToOpen;
        const char* notReady;
        LogLevel notReadyLevel;
    };
    // Capitalisation differs between formats and even within one, as in "app open ad failed to
    // load" beside "App open ad loaded". The texts are compared letter for letter, so a change in
    // the manager's wording needs the same change here.
    const Case cases[] = {
        {net::AdFormat::AppOpen, [](AdsManager& m) { m.ShowAppOpenAd(); },
         [](AdsManager&) -> std::atomic<bool>* { return nullptr; }, "Showing app open ad.",
         "Loading the app open ad.", "app open ad failed to load an ad with error : ",
         "App open ad loaded with response : ", "App open ad paid 1500 INR.",
         "App open ad recorded an impression.", "App open ad was clicked.",
         "App open ad full screen content opened.", "App open ad full screen content closed.",
         "App open ad failed to open full screen content with error : ",
         "App open ad is not ready yet.", E},
        {net::AdFormat::Interstitial, [](AdsManager& m) { m.ShowInterstitialAd(); },
         [](AdsManager& m) { return &m.IsInterstitialAdLoaded; }, "Showing interstitial ad.",
         "Loading the interstitial ad.", "interstitial ad failed to load an ad with error : ",
         "Interstitial ad loaded with response : ", "Interstitial ad paid 2500 INR.",
         "Interstitial ad recorded an impression.", "Interstitial ad was clicked.",
         "Interstitial ad full screen content opened.",
         "Interstitial ad full screen content closed.",
         "Interstitial ad failed to open full screen content with error : ",
         "Interstitial ad is not ready yet.", I},
        {net::AdFormat::Rewarded, [](AdsManager& m) { m.ShowRewardedAd(nullptr); },
         [](AdsManager&) -> std::atomic<bool>* { return nullptr; }, nullptr,
         "Loading the rewarded ad.", "Rewarded ad failed to load an ad with error : ",
         "Rewarded ad loaded with response : ", "Rewarded ad paid 4000 INR.",
         "Rewarded ad recorded an impression.", "Rewarded ad was clicked.",
         "Rewarded ad full screen content opened.", "Rewarded ad full screen content closed.",
         "Rewarded ad failed to open full screen content with error : ",
         "Rewarded ad is not ready yet.", E},
        {net::AdFormat::RewardedInterstitial, [](AdsManager& m) { m.ShowRewardedInterstitialAd(); },
         [](AdsManager& m) { return &m.IsRewardedInterstitialAdLoaded; }, nullptr,
         "Loading the rewarded interstitial ad.",
         "rewarded interstitial ad failed to load an ad with error : ",
         "Rewarded interstitial ad loaded with response : ",
         "Rewarded interstitial ad paid 5000 INR.",
         "Rewarded interstitial ad recorded an impression.",
         "Rewarded interstitial ad was clicked.",
         "Rewarded interstitial ad full screen content opened.",
         "Rewarded interstitial ad full screen content closed.",
         "Rewarded interstitial ad failed to open full screen content with error : ",
         "Rewarded Interstitial ad is not ready yet.", E},
    };
    net::AdSettings base = net::instantSettings();
    // Each format pays a different amount, so a paid line written by the wrong format's handler
    // would not match.
    base.format(net::AdFormat::AppOpen).paidValue = 1500;
    base.format(net::AdFormat::Interstitial).paidValue = 2500;
    base.format(net::AdFormat::Rewarded).paidValue = 4000;
    base.format(net::AdFormat::RewardedInterstitial).paidValue = 5000;
    for (net::FormatSettings& f : base.formats) {
        f.currencyCode = "INR";
        f.watchSeconds = 30;  // closed before any reward is earned
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(net::adFormatName(c.format)));
        // Every case restores the base, because the one before it ends with settings that give its
        // format no fill.
        net::setSettings(base);
        // The rewarded interstitial is not loaded by the set-up: its first show loads it.
        if (!Access::held(*manager, c.format)) {
            c.show(*manager);
            frames();
        }
        // The rest of the case depends on a ready ad, so a failure here ends the test rather than
        // producing a chain of misleading mismatches.
        ASSERT_TRUE(Access::held(*manager, c.format)->canShowAd());

        // Shown, clicked, closed: the close clears the flag until the next ad has loaded.
        platform::log::clear();
        c.show(*manager);
        // Clicked before any frame has run, yet the click line is expected after opened,
        // impression and paid: the events of the show are delivered ahead of it.
        ASSERT_TRUE(net::handleClick(540, 960));
        frames();
        net::closeShownAd();
        // A single step, not frames(): it delivers the close and starts the next load, but that
        // load's result has not arrived. This is the only point where the cleared flag can be
        // observed before the load sets it again.
        engine().step(1.0 / 64);
        if (std::atomic<bool>* flag = c.flag(*manager)) EXPECT_FALSE(*flag);
        frames();
        if (std::atomic<bool>* flag = c.flag(*manager)) EXPECT_TRUE(*flag);
        Lines expected;
        if (c.showing) expected.emplace_back(I, c.showing);
        for (const char* text : {c.opened, c.impression, c.paid, c.click, c.closed, c.load}) {
            expected.emplace_back(I, text);
        }
        // By now the handle holds the ad loaded after the close, so its response info is the one
        // that the last log line must carry.
        expected.emplace_back(
            I, c.loaded + Access::held(*manager, c.format)->getResponseInfo()->toString());
        // The whole log is compared, so an extra line fails too, such as a reward line for an ad
        // closed before its 30 seconds were up.
        EXPECT_EQ(levelledLines(), expected);

        // Fails to open: the error line, the flag cleared, no new load.
        net::AdSettings failing = base;
        failing.format(c.format).openFailureRate = 1;
        net::setSettings(failing);
        // Confirms that the flag starts out true, so finding it false after the show is the work
        // of the failure.
        if (std::atomic<bool>* flag = c.flag(*manager)) EXPECT_TRUE(*flag);
        const int before = requestCount(c.format);
        platform::log::clear();
        c.show(*manager);
        frames();
        const net::AdError failed{net::kShowErrorFailedToOpen, "sim.ads", "The ad failed to open."};
        expected.clear();
        if (c.showing) expected.emplace_back(I, c.showing);
        expected.emplace_back(E, c.failedToOpen + failed.toString());
        EXPECT_EQ(levelledLines(), expected);
        if (std::atomic<bool>* flag = c.flag(*manager)) EXPECT_FALSE(*flag);
        EXPECT_EQ(requestCount(c.format), before);

        // Nothing showable: the not-ready line at the format's level, a load, its failure.
        net::AdSettings noFill = base;
        // The ad that failed to open can no longer be shown, so the next show takes the not-ready
        // path, and a fill rate of 0 makes the load it starts fail.
        noFill.format(c.format).fillRate = 0;
        net::setSettings(noFill);
        // The failed open has already cleared the flag. Raising it again lets the next check prove
        // that the not-ready show clears it too, at once and before any frame runs.
        if (std::atomic<bool>* flag = c.flag(*manager)) *flag = true;
        platform::log::clear();
        c.show(*manager);
        if (std::atomic<bool>* flag = c.flag(*manager)) EXPECT_FALSE(*flag);
        frames();
        const net::LoadAdError none{net::kErrorNoFill, "sim.ads", "No fill."};
        EXPECT_EQ(levelledLines(), (Lines{{c.notReadyLevel, c.notReady},
                                          {I, c.load},
                                          {E, c.loadFailed + none.toString()}}));
        EXPECT_EQ(Access::held(*manager, c.format), nullptr) << "the load emptied the handle";
    }
}

// Two loads in flight: the first ad is shown, the second replaces it in the handle without
// destroying it. The first ad's close still does all its handler does: it logs, clears the
// flag and loads, and that load destroys the ad the handle held.
TEST_F(AdsTest, ReplacedAdStillClearsTheFlagAndLoadsWhenItCloses) {
    // Set-up is deliberately not run, so the two loads below are the only interstitial requests in
    // play.
    AdsManager* manager = addManager();
    net::setRaiseAdEventsOnMainThread(true);  // as the set-up would; so one frame delivers
    // Changes the latency for loads started from now on; a load already under way keeps the
    // latency it began with.
    auto latency = [](double seconds) {
        net::AdSettings settings = net::instantSettings();
        settings.format(net::AdFormat::Interstitial).latencyMin = seconds;
        settings.format(net::AdFormat::Interstitial).latencyMax = seconds;
        net::setSettings(settings);
    };
    latency(1);
    manager->ShowInterstitialAd();  // nothing yet: loads the first ad
    latency(2);
    manager->ShowInterstitialAd();  // loads the second
    // At 1.25 s the first load, due at 1 s, has arrived and the second, due at 2 s, has not.
    advance(1.25);
    const auto first = AdsManagerTestAccess::interstitialAd(*manager);
    ASSERT_NE(first, nullptr);
    manager->ShowInterstitialAd();
    EXPECT_EQ(net::shownAdFormat(), std::string("interstitial"));
    // The clock now stands at 2.5 s, so the second ad has arrived while the first is still on
    // screen.
    advance(1.25);
    // This shared pointer keeps the second ad alive after the manager lets go of it, so its state
    // can still be asked for below.
    const auto second = AdsManagerTestAccess::interstitialAd(*manager);
    ASSERT_NE(second, first) << "the later load replaced the shown ad";
    ASSERT_TRUE(second->canShowAd());
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);

    platform::log::clear();
    const int before = requestCount(net::AdFormat::Interstitial);
    net::closeShownAd();
    engine().step(1.0 / 64);
    // Exactly two lines, the close and the new load; the count shows that nothing else was logged
    // in that frame.
    EXPECT_EQ(platform::log::lines().size(), 2u);
    EXPECT_EQ(logLinesWith({"Interstitial ad full screen content closed.", "Loading the"}),
              (std::vector<std::string>{"Interstitial ad full screen content closed.",
                                        "Loading the interstitial ad."}));
    EXPECT_FALSE(manager->IsInterstitialAdLoaded);
    EXPECT_EQ(requestCount(net::AdFormat::Interstitial), before + 1);
    EXPECT_FALSE(second->canShowAd()) << "the load destroyed the held ad";
    EXPECT_EQ(AdsManagerTestAccess::interstitialAd(*manager), nullptr);
    // The latency last set is 2 s, so 2.25 s is enough for the load started by the close.
    advance(2.25);
    EXPECT_TRUE(manager->IsInterstitialAdLoaded);
}
