// The full-screen formats of the simulated ad network: loads by settings, can-show, show and
// close events, rewards and their fault switches, destroyed ads, recorded requests, the card.
// A reset network with instant, always-filled settings delivers on the main thread, and the
// clock is stepped through pumpMainThread.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "ads_network_fixture.h"
#include "platform/services/adnet/mobile_ads.h"

namespace adnet = platform::adnet;

// Takes full-screen ads through their whole life on the simulated network: load, show, reward,
// close, and the ways each can fail, along with the recorded requests, the card and the inspector.
// A typical test edits the fixture's settings, hands them over with apply, loads an ad with
// loadNow, attaches recorders and shows it. Showing changes the ad's state at once, but its events
// wait for the next step, so the shared event list is read after one. Latency, watch time and the
// close button's delay all run on the time given to step.
class AdsTest : public AdNetworkTest {
  protected:
    // Loads an ad and returns it after one step of no length. It needs settings that fill and have
    // no latency: the callback writes into locals of this call, so it has to run before the
    // return. A failed load fails the expectation and returns null.
    template <typename Ad>
    std::shared_ptr<Ad> loadNow(const std::string& unit, adnet::AdRequest request = {}) {
        std::shared_ptr<Ad> loaded;
        auto callback = [&](std::shared_ptr<Ad> ad, std::optional<adnet::LoadAdError> error) {
            // The message is built only when the expectation fails, which is when there is an
            // error to read.
            EXPECT_FALSE(error) << error->toString();
            loaded = ad;
        };
        // App-open ads take an orientation before the request. The choice is made at compile time,
        // since neither call would compile for the other kind of ad.
        if constexpr (std::is_same_v<Ad, adnet::AppOpenAd>) {
            Ad::load(unit, adnet::ScreenOrientation::Portrait, request, callback);
        } else {
            Ad::load(unit, request, callback);
        }
        step();
        return loaded;
    }

    // Attaches recorders to the six events of a full-screen ad.
    void record(adnet::FullScreenAd& ad) {
        // Recorders may be attached before or after show, as long as it is before the next step,
        // because the events are delivered there.
        ad.onAdPaid = [this](adnet::AdValue v) {
            events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        };
        ad.onAdImpressionRecorded = [this] { events.push_back("impression"); };
        ad.onAdClicked = [this] { events.push_back("clicked"); };
        ad.onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
        ad.onAdFullScreenContentClosed = [this] { events.push_back("closed"); };
        ad.onAdFullScreenContentFailed = [this](adnet::AdError e) {
            events.push_back("failed " + std::to_string(e.code));
        };
    }
    // The reward comes through the callback given to show, not through a member of the ad, so it
    // has its own recorder. Ten coins are written as "reward coins 10".
    std::function<void(adnet::Reward)> rewardRecorder() {
        return [this](adnet::Reward r) {
            events.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        };
    }
};

namespace {

using Strings = std::vector<std::string>;

TEST_F(AdsTest, EachFormatLoadsFromItsTestUnitAndCanBeShownOnce) {
    // All four are loaded before the first is shown, so ads of different formats can be ready side
    // by side.
    auto appOpen = loadNow<adnet::AppOpenAd>(adnet::kTestAppOpenUnit);
    auto inter = loadNow<adnet::InterstitialAd>(adnet::kTestInterstitialUnit);
    auto rewarded = loadNow<adnet::RewardedAd>(adnet::kTestRewardedUnit);
    auto rewardedInter =
        loadNow<adnet::RewardedInterstitialAd>(adnet::kTestRewardedInterstitialUnit);
    ASSERT_TRUE(appOpen && inter && rewarded && rewardedInter);

    // The pointers are borrowed from the shared pointers above, which keep the ads alive through
    // the loop. The names are those shownAdFormat reports.
    const std::vector<std::pair<adnet::FullScreenAd*, std::string>> cases = {
        {appOpen.get(), "app-open"},
        {inter.get(), "interstitial"},
        {rewarded.get(), "rewarded"},
        {rewardedInter.get(), "rewarded-interstitial"}};
    for (const auto& [ad, name] : cases) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ad->getResponseInfo());
        EXPECT_NE(ad->getResponseInfo()->toString().find(ad->adUnitId()), std::string::npos);
        EXPECT_TRUE(ad->canShowAd());
        events.clear();
        record(*ad);
        // The rewarded formats take a reward callback in show and the other two do not, so the ad
        // is cast back to its own type. Exactly one of the four casts succeeds.
        if (auto* a = dynamic_cast<adnet::AppOpenAd*>(ad)) a->show();
        if (auto* a = dynamic_cast<adnet::InterstitialAd*>(ad)) a->show();
        if (auto* a = dynamic_cast<adnet::RewardedAd*>(ad)) a->show(nullptr);
        if (auto* a = dynamic_cast<adnet::RewardedInterstitialAd*>(ad)) a->show(nullptr);
        // No step has run yet: the ad is spent and its card is up as soon as show returns, while
        // its events still wait.
        EXPECT_FALSE(ad->canShowAd());
        EXPECT_EQ(adnet::shownAdFormat(), name);
        step();
        // The payment differs by format, so the expected text is built from the settings in force.
        const std::string paid =
            "paid " + std::to_string(settings.format(ad->format()).paidValue) + " INR";
        EXPECT_EQ(events, (Strings{"opened", "impression", paid}));
        adnet::closeShownAd();
        step();
        EXPECT_EQ(events.back(), "closed");
        EXPECT_FALSE(adnet::shownAdFormat());
        EXPECT_FALSE(ad->canShowAd());
    }
}

TEST_F(AdsTest, ShowingASpentAdFailsWithoutGoingOnScreen) {
    auto inter = loadNow<adnet::InterstitialAd>(adnet::kTestInterstitialUnit);
    record(*inter);
    inter->show();
    adnet::closeShownAd();
    step();
    // Clears the first showing's events; the recorders stay attached and catch the failure of the
    // second.
    events.clear();
    inter->show();
    step();
    EXPECT_EQ(events, (Strings{"failed " + std::to_string(adnet::kShowErrorAlreadyUsed)}));
    EXPECT_FALSE(adnet::shownAdFormat());
}

TEST_F(AdsTest, LoadOutcomesFollowTheSettingsAndTheUnitIdentifier) {
    struct Case {
        const char* name;
        std::string unit;
        double fillRate;
        double failureRate;
        int expectedCode;  // -1: loads
    };
    // Each row differs from the first in one respect. A known unit used for another format gives a
    // mismatch, while an unknown or empty one gives an invalid request.
    const std::vector<Case> cases = {
        {"filled", adnet::kTestInterstitialUnit, 1, 0, -1},
        {"no fill", adnet::kTestInterstitialUnit, 0, 0, adnet::kErrorNoFill},
        {"network failure", adnet::kTestInterstitialUnit, 1, 1, adnet::kErrorNetwork},
        {"unknown unit", "someone-else/interstitial", 1, 0, adnet::kErrorInvalidRequest},
        {"empty unit", "", 1, 0, adnet::kErrorInvalidRequest},
        {"unit of another format", adnet::kTestBannerUnit, 1, 0, adnet::kErrorFormatMismatch},
        {"production unit from the settings", "shaadi/prod/interstitial", 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        adnet::resetForTesting();
        // The reset puts delivery back on the worker thread. Without the switch the callback would
        // not run inside the step below.
        adnet::setRaiseAdEventsOnMainThread(true);
        settings.format(adnet::AdFormat::Interstitial).fillRate = c.fillRate;
        settings.format(adnet::AdFormat::Interstitial).loadFailureRate = c.failureRate;
        // Listing a unit under a format makes the network accept it, which is what the last case
        // relies on.
        settings.units["shaadi/prod/interstitial"] = adnet::AdFormat::Interstitial;
        apply();
        int calls = 0;
        std::shared_ptr<adnet::InterstitialAd> got;
        std::optional<adnet::LoadAdError> error;
        adnet::InterstitialAd::load(c.unit, {}, [&](auto ad, auto e) {
            // Counted, so that a callback that never comes or comes twice fails the case.
            ++calls;
            got = ad;
            error = e;
        });
        step();
        EXPECT_EQ(calls, 1);
        if (c.expectedCode < 0) {
            EXPECT_TRUE(got);
            EXPECT_FALSE(error);
        } else {
            EXPECT_FALSE(got);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code, c.expectedCode) << error->toString();
            EXPECT_NE(error->toString().find(error->message), std::string::npos);
        }
    }
}

TEST_F(AdsTest, LoadCallbackWaitsForItsLatencyInGameTime) {
    // Equal bounds leave no room for chance: the latency is exactly one second.
    settings.format(adnet::AdFormat::Rewarded).latencyMin = 1.0;
    settings.format(adnet::AdFormat::Rewarded).latencyMax = 1.0;
    apply();
    bool loaded = false;
    adnet::RewardedAd::load(adnet::kTestRewardedUnit, {},
                            [&](auto ad, auto) { loaded = ad != nullptr; });
    step(0.5);
    EXPECT_FALSE(loaded);
    // The two halves add up to 1.0 exactly, so the callback is due when the latency is reached,
    // not only once it is passed.
    step(0.5);
    EXPECT_TRUE(loaded);
}

TEST_F(AdsTest, OutcomesRepeatUnderTheSameSeed) {
    // Runs 24 loads under one seed and writes them down in order of arrival, as in "+3 -0 ", with
    // plus for an ad and minus for none. The string thus compares both the outcomes and the
    // latencies.
    auto pattern = [&](uint64_t seed) {
        adnet::resetForTesting();
        adnet::setRaiseAdEventsOnMainThread(true);
        settings.seed = seed;
        settings.format(adnet::AdFormat::Interstitial).fillRate = 0.5;
        settings.format(adnet::AdFormat::Interstitial).latencyMin = 0;
        settings.format(adnet::AdFormat::Interstitial).latencyMax = 2;
        apply();
        std::string out;
        for (int i = 0; i < 24; ++i) {
            adnet::InterstitialAd::load(adnet::kTestInterstitialUnit, {}, [&out, i](auto ad, auto) {
                out += (ad ? "+" : "-") + std::to_string(i) + " ";
            });
        }
        // Forty frames of 0.1 s make 4 s, twice the longest latency, so every load has reported
        // before the string is returned.
        for (int frame = 0; frame < 40; ++frame) step(0.1);
        return out;
    };
    const std::string first = pattern(7);
    EXPECT_EQ(first, pattern(7));
    // An ad and a failure must both occur; a run of equal outcomes would say little about the
    // seed.
    EXPECT_NE(first.find('+'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
    EXPECT_NE(first, pattern(8));
}

TEST_F(AdsTest, RewardIsGrantedOnlyAfterTheWatchTime) {
    settings.format(adnet::AdFormat::Rewarded).watchSeconds = 5;
    apply();
    auto rewarded = loadNow<adnet::RewardedAd>(adnet::kTestRewardedUnit);
    record(*rewarded);
    rewarded->show(rewardRecorder());
    step(4.9);
    // After 4.9 of the 5 seconds the showing has been reported and paid for, but there is no
    // reward yet.
    EXPECT_EQ(events, (Strings{"opened", "impression", "paid 6000 INR"}));
    step(0.1);
    EXPECT_EQ(events.back(), "reward coins 10");
    adnet::closeShownAd();
    step();
    EXPECT_EQ(events.back(), "closed");
    // Closing after the reward was earned does not grant it a second time.
    EXPECT_EQ(std::count(events.begin(), events.end(), "reward coins 10"), 1);
}

TEST_F(AdsTest, ClosingBeforeTheWatchTimeForfeitsTheReward) {
    auto rewarded = loadNow<adnet::RewardedAd>(adnet::kTestRewardedUnit);
    record(*rewarded);
    rewarded->show(rewardRecorder());
    step(2);
    adnet::closeShownAd();
    // Ten more seconds would be enough to earn the reward if the watch time went on after the
    // close.
    step(10);
    EXPECT_EQ(events, (Strings{"opened", "impression", "paid 6000 INR", "closed"}));
}

TEST_F(AdsTest, RewardFaultSwitches) {
    struct Case {
        const char* name;
        adnet::FaultSettings faults;
        Strings afterScript;  // what follows the show events when the script rewards
    };
    adnet::FaultSettings twice, never, afterClose;
    twice.rewardTwice = true;
    never.rewardNever = true;
    afterClose.rewardAfterClose = true;
    // Each row lists what must follow one scripted reward. The order matters in the last one,
    // where the reward comes after the close.
    const std::vector<Case> cases = {
        {"normal", {}, {"reward coins 10", "closed"}},
        {"twice", twice, {"reward coins 10", "reward coins 10", "closed"}},
        {"never", never, {"closed"}},
        {"after the close", afterClose, {"closed", "reward coins 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a newly prepared network. The faults are then set and applied
        // before the ad is loaded.
        SetUp();
        events.clear();
        settings.faults = c.faults;
        apply();
        auto rewarded = loadNow<adnet::RewardedAd>(adnet::kTestRewardedUnit);
        record(*rewarded);
        rewarded->show(rewardRecorder());
        step();
        // Drops the opened, impression and paid events, which are the same in every case.
        events.clear();
        // One call both grants the reward and closes the card, which is why "closed" ends the
        // normal case without closeShownAd.
        adnet::rewardShownAd();
        step();
        EXPECT_EQ(events, c.afterScript);
    }
}

TEST_F(AdsTest, ADestroyedAdNeverCallsBack) {
    auto rewarded = loadNow<adnet::RewardedAd>(adnet::kTestRewardedUnit);
    record(*rewarded);
    rewarded->show(rewardRecorder());
    rewarded->destroy();  // before its opened events were delivered
    EXPECT_FALSE(rewarded->canShowAd());
    EXPECT_EQ(adnet::shownAdFormat(), "rewarded");  // the card stays until it is closed
    // The card left behind by the destroyed ad can still be rewarded and closed, but neither is
    // reported to the ad's callbacks.
    adnet::rewardShownAd();
    step(10);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(adnet::shownAdFormat());
}

TEST_F(AdsTest, EventsAfterDestroyFaultKeepsADestroyedAdTalking) {
    settings.faults.eventsAfterDestroy = true;
    apply();
    auto rewarded = loadNow<adnet::RewardedAd>(adnet::kTestRewardedUnit);
    record(*rewarded);
    rewarded->show(rewardRecorder());
    rewarded->destroy();
    adnet::rewardShownAd();
    step();
    // The ad was destroyed before any of these was delivered, and with the fault on all five still
    // arrive in their usual order.
    EXPECT_EQ(events,
              (Strings{"opened", "impression", "paid 6000 INR", "reward coins 10", "closed"}));
}

TEST_F(AdsTest, FailureToOpenLeavesTheScreenFree) {
    // A rate of 1 makes every attempt to open fail.
    settings.format(adnet::AdFormat::Interstitial).openFailureRate = 1;
    apply();
    auto inter = loadNow<adnet::InterstitialAd>(adnet::kTestInterstitialUnit);
    record(*inter);
    inter->show();
    step();
    EXPECT_EQ(events, (Strings{"failed " + std::to_string(adnet::kShowErrorFailedToOpen)}));
    EXPECT_FALSE(adnet::shownAdFormat());
    // A failed opening uses up the ad just as a showing does; it cannot be tried again.
    EXPECT_FALSE(inter->canShowAd());
}

TEST_F(AdsTest, ASecondAdCannotCoverTheOneOnScreen) {
    auto first = loadNow<adnet::InterstitialAd>(adnet::kTestInterstitialUnit);
    auto second = loadNow<adnet::AppOpenAd>(adnet::kTestAppOpenUnit);
    first->show();
    // Only the second ad is recorded, so the list holds nothing of the first one's showing.
    record(*second);
    second->show();
    step();
    EXPECT_EQ(events, (Strings{"failed " + std::to_string(adnet::kShowErrorAnotherAdShowing)}));
    EXPECT_EQ(adnet::shownAdFormat(), "interstitial");
}

TEST_F(AdsTest, RequestsAreRecordedWithExtrasOrientationAndTestDevices) {
    adnet::RequestConfiguration config = adnet::getRequestConfiguration();
    EXPECT_TRUE(config.testDeviceIds.empty());
    config.testDeviceIds.push_back(adnet::kTestDeviceId);
    adnet::setRequestConfiguration(config);
    adnet::AdRequest request;
    request.extras["npa"] = "1";
    // Moves the clock to 3 before the load, so the recorded game time can be told from the start
    // value.
    step(3);
    adnet::AppOpenAd::load(adnet::kTestAppOpenUnit, adnet::ScreenOrientation::Portrait, request,
                           nullptr);
    // A load may go without a callback, and no step is needed for the request to be recorded.
    adnet::RewardedAd::load(adnet::kTestRewardedUnit, {}, nullptr);

    const auto requests = adnet::recordedRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].format, adnet::AdFormat::AppOpen);
    EXPECT_EQ(requests[0].adUnitId, adnet::kTestAppOpenUnit);
    EXPECT_EQ(requests[0].extras, (std::map<std::string, std::string>{{"npa", "1"}}));
    EXPECT_EQ(requests[0].orientation, adnet::ScreenOrientation::Portrait);
    EXPECT_EQ(requests[0].testDeviceIds, Strings{adnet::kTestDeviceId});
    EXPECT_DOUBLE_EQ(requests[0].gameTime, 3);
    // Full-screen requests carry no size, and the rewarded one below carries no orientation
    // either, since its load takes none.
    EXPECT_FALSE(requests[0].size);
    EXPECT_EQ(requests[1].format, adnet::AdFormat::Rewarded);
    EXPECT_TRUE(requests[1].extras.empty());
    EXPECT_FALSE(requests[1].orientation);
}

// Reads only a constant, so it runs without the network fixture.
TEST(AdsTestDevice, IsThirtyTwoUpperCaseHexCharacters) {
    const std::string id = adnet::kTestDeviceId;
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_F(AdsTest, CardTakesEveryClickAndItsCloseButtonWorksOnceAllowed) {
    settings.format(adnet::AdFormat::Interstitial).closeAfterSeconds = 2;
    apply();
    // With no card up the press is left to the game, and there is no close button to find.
    EXPECT_FALSE(adnet::handlePointerDown(540, 960));
    EXPECT_FALSE(adnet::closeButtonRect());
    auto inter = loadNow<adnet::InterstitialAd>(adnet::kTestInterstitialUnit);
    inter->show();
    record(*inter);
    step();

    const auto elements = adnet::overlayElements();
    ASSERT_FALSE(elements.empty());
    // The elements come in drawing order, so the first is the backdrop, and it spans the whole
    // 1080 by 1920 canvas.
    const auto& backdrop = elements.front();
    EXPECT_EQ(backdrop.kind, adnet::OverlayElement::Kind::FilledRect);
    EXPECT_FLOAT_EQ(backdrop.rect.w, 1080);
    EXPECT_FLOAT_EQ(backdrop.rect.h, 1920);
    const bool namesFormat = std::any_of(elements.begin(), elements.end(), [](const auto& e) {
        return e.text.find("Interstitial") != std::string::npos;
    });
    EXPECT_TRUE(namesFormat);

    const platform::Rect close = *adnet::closeButtonRect();
    const platform::Vec2 c = close.center();
    EXPECT_TRUE(adnet::handlePointerDown(10, 10));
    // The click is taken so that it does not fall through to the game, but it neither closes the
    // card nor counts as a click on the ad.
    EXPECT_TRUE(adnet::handleClick(c.x, c.y));  // not yet allowed
    step(1);
    // One of the two seconds has passed and the card is still up: the early click was not
    // remembered.
    EXPECT_EQ(adnet::shownAdFormat(), "interstitial");
    EXPECT_TRUE(adnet::handleClick(540, 960));  // the ad itself
    step(1);
    // The two steps of one second reach the limit of 2, so the same point now closes the card.
    EXPECT_TRUE(adnet::handleClick(c.x, c.y));
    step();
    EXPECT_FALSE(adnet::shownAdFormat());
    // There is a single "clicked", from the middle of the card. Neither the press in the corner
    // nor the clicks on the close button add one.
    EXPECT_EQ(events, (Strings{"opened", "impression", "paid 4000 INR", "clicked", "closed"}));
    EXPECT_TRUE(adnet::overlayElements().empty());
}

TEST_F(AdsTest, RewardedCardCountsDownToTheReward) {
    auto rewarded = loadNow<adnet::RewardedAd>(adnet::kTestRewardedUnit);
    rewarded->show(nullptr);
    step(1.5);
    // Looks for an element whose whole text matches, so the number of seconds has to be right.
    auto hasText = [](const std::string& text) {
        const auto elements = adnet::overlayElements();
        return std::any_of(elements.begin(), elements.end(),
                           [&](const auto& e) { return e.text == text; });
    };
    // The card shows whole seconds while the time watched is 1.5.
    EXPECT_TRUE(hasText("Reward in 4 s"));
    step(4);
    // The reward is earned by time alone, and the card says so even though show was given no
    // callback for it.
    EXPECT_TRUE(hasText("Reward earned"));
}

TEST_F(AdsTest, InitializeReportsEveryAdapterInNameOrder) {
    settings.adapters.clear();
    // Entered in reverse order, so that the expected order can only come from the names.
    settings.adapters["b.partner"] = {adnet::AdapterState::NotReady, "", 0};
    settings.adapters["a.network"] = {adnet::AdapterState::Ready, "", 0};
    settings.initializeLatency = 0.5;
    apply();
    std::vector<std::pair<std::string, int>> seen;
    adnet::initialize([&](const adnet::AdapterStatusMap& status) {
        for (const auto& [name, s] : status) {
            // States are compared as numbers: Ready is 1 and NotReady is 0 in the expected list.
            seen.emplace_back(name, static_cast<int>(s.initializationState));
        }
    });
    step(0.4);
    EXPECT_TRUE(seen.empty());
    // 0.4 and 0.1 together reach the latency of 0.5, and both adapters are reported in one go,
    // ready or not.
    step(0.1);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a.network", 1}, {"b.partner", 0}}));
}

TEST_F(AdsTest, InspectorOpensOnlyOnATestDeviceAndListsUnits) {
    // Collects one entry for each call of the closed callback: an error if the inspector was
    // refused, nothing if it was closed in the usual way.
    std::vector<std::optional<adnet::AdInspectorError>> closed;
    auto onClosed = [&](std::optional<adnet::AdInspectorError> e) { closed.push_back(e); };
    adnet::openAdInspector(onClosed);
    step();
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_TRUE(closed[0]);
    EXPECT_FALSE(adnet::isAdInspectorOpen());

    // Naming the test device is what lets the inspector open on the second try.
    adnet::setRequestConfiguration({{adnet::kTestDeviceId}});
    // Gives the inspector one unit with a request to its name. The returned ad is not held, and
    // its unit is still listed as ready.
    loadNow<adnet::InterstitialAd>(adnet::kTestInterstitialUnit);
    adnet::openAdInspector(onClosed);
    step();
    EXPECT_TRUE(adnet::isAdInspectorOpen());
    const std::string text = adnet::inspectorText();
    EXPECT_NE(text.find("sim-test/interstitial [interstitial] ready; requests 1"),
              std::string::npos)
        << text;
    // Units without a request are listed too, so the text covers more than what was loaded.
    EXPECT_NE(text.find("sim-test/rewarded [rewarded] not requested"), std::string::npos);
    EXPECT_TRUE(adnet::handlePointerDown(540, 960));
    // The inspector shares the close button's query with the ad card, and here it works at once,
    // with no waiting time.
    const platform::Vec2 c = adnet::closeButtonRect()->center();
    EXPECT_TRUE(adnet::handleClick(c.x, c.y));
    step();
    EXPECT_FALSE(adnet::isAdInspectorOpen());
    // One entry from the refusal and one from this close; opening with success adds none of its
    // own.
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_FALSE(closed[1]);
}

}  // namespace
