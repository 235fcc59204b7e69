// The full-screen formats of the simulated ad network: loads by settings, can-show, show and
// close events, rewards and their fault switches, destroyed ads, recorded requests, the card.
// A reset network with instant, always-filled settings delivers on the main thread, and the
// clock is stepped through pumpMainThread.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "ads_network_fixture.h"
#include "platform/ads/mobile_ads.h"

namespace ads = platform::ads;

class AdsTest : public AdNetworkTest {
  protected:
    template <typename Ad>
    std::shared_ptr<Ad> loadNow(const std::string& unit, ads::AdRequest request = {}) {
        std::shared_ptr<Ad> loaded;
        auto callback = [&](std::shared_ptr<Ad> ad, std::optional<ads::LoadAdError> error) {
            EXPECT_FALSE(error) << error->toString();
            loaded = ad;
        };
        if constexpr (std::is_same_v<Ad, ads::AppOpenAd>) {
            Ad::load(unit, ads::ScreenOrientation::Portrait, request, callback);
        } else {
            Ad::load(unit, request, callback);
        }
        step();
        return loaded;
    }

    // Attaches recorders to the six events of a full-screen ad.
    void record(ads::FullScreenAd& ad) {
        ad.onAdPaid = [this](ads::AdValue v) {
            events.push_back("paid " + std::to_string(v.value) + " " + v.currencyCode);
        };
        ad.onAdImpressionRecorded = [this] { events.push_back("impression"); };
        ad.onAdClicked = [this] { events.push_back("clicked"); };
        ad.onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
        ad.onAdFullScreenContentClosed = [this] { events.push_back("closed"); };
        ad.onAdFullScreenContentFailed = [this](ads::AdError e) {
            events.push_back("failed " + std::to_string(e.code));
        };
    }
    std::function<void(ads::Reward)> rewardRecorder() {
        return [this](ads::Reward r) {
            events.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        };
    }
};

namespace {

using Strings = std::vector<std::string>;

TEST_F(AdsTest, EachFormatLoadsFromItsTestUnitAndCanBeShownOnce) {
    auto appOpen = loadNow<ads::AppOpenAd>(ads::kTestAppOpenUnit);
    auto inter = loadNow<ads::InterstitialAd>(ads::kTestInterstitialUnit);
    auto rewarded = loadNow<ads::RewardedAd>(ads::kTestRewardedUnit);
    auto rewardedInter = loadNow<ads::RewardedInterstitialAd>(ads::kTestRewardedInterstitialUnit);
    ASSERT_TRUE(appOpen && inter && rewarded && rewardedInter);

    const std::vector<std::pair<ads::FullScreenAd*, std::string>> cases = {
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
        if (auto* a = dynamic_cast<ads::AppOpenAd*>(ad)) a->show();
        if (auto* a = dynamic_cast<ads::InterstitialAd*>(ad)) a->show();
        if (auto* a = dynamic_cast<ads::RewardedAd*>(ad)) a->show(nullptr);
        if (auto* a = dynamic_cast<ads::RewardedInterstitialAd*>(ad)) a->show(nullptr);
        EXPECT_FALSE(ad->canShowAd());
        EXPECT_EQ(ads::shownAdFormat(), name);
        step();
        const std::string paid =
            "paid " + std::to_string(settings.format(ad->format()).paidValue) + " INR";
        EXPECT_EQ(events, (Strings{"opened", "impression", paid}));
        ads::closeShownAd();
        step();
        EXPECT_EQ(events.back(), "closed");
        EXPECT_FALSE(ads::shownAdFormat());
        EXPECT_FALSE(ad->canShowAd());
    }
}

TEST_F(AdsTest, ShowingASpentAdFailsWithoutGoingOnScreen) {
    auto inter = loadNow<ads::InterstitialAd>(ads::kTestInterstitialUnit);
    record(*inter);
    inter->show();
    ads::closeShownAd();
    step();
    events.clear();
    inter->show();
    step();
    EXPECT_EQ(events, (Strings{"failed " + std::to_string(ads::kShowErrorAlreadyUsed)}));
    EXPECT_FALSE(ads::shownAdFormat());
}

TEST_F(AdsTest, LoadOutcomesFollowTheSettingsAndTheUnitIdentifier) {
    struct Case {
        const char* name;
        std::string unit;
        double fillRate;
        double failureRate;
        int expectedCode;  // -1: loads
    };
    const std::vector<Case> cases = {
        {"filled", ads::kTestInterstitialUnit, 1, 0, -1},
        {"no fill", ads::kTestInterstitialUnit, 0, 0, ads::kErrorNoFill},
        {"network failure", ads::kTestInterstitialUnit, 1, 1, ads::kErrorNetwork},
        {"unknown unit", "someone-else/interstitial", 1, 0, ads::kErrorInvalidRequest},
        {"empty unit", "", 1, 0, ads::kErrorInvalidRequest},
        {"unit of another format", ads::kTestBannerUnit, 1, 0, ads::kErrorFormatMismatch},
        {"production unit from the settings", "shaadi/prod/interstitial", 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads::resetForTesting();
        ads::setRaiseAdEventsOnMainThread(true);
        settings.format(ads::AdFormat::Interstitial).fillRate = c.fillRate;
        settings.format(ads::AdFormat::Interstitial).loadFailureRate = c.failureRate;
        settings.units["shaadi/prod/interstitial"] = ads::AdFormat::Interstitial;
        apply();
        int calls = 0;
        std::shared_ptr<ads::InterstitialAd> got;
        std::optional<ads::LoadAdError> error;
        ads::InterstitialAd::load(c.unit, {}, [&](auto ad, auto e) {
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
    settings.format(ads::AdFormat::Rewarded).latencyMin = 1.0;
    settings.format(ads::AdFormat::Rewarded).latencyMax = 1.0;
    apply();
    bool loaded = false;
    ads::RewardedAd::load(ads::kTestRewardedUnit, {},
                          [&](auto ad, auto) { loaded = ad != nullptr; });
    step(0.5);
    EXPECT_FALSE(loaded);
    step(0.5);
    EXPECT_TRUE(loaded);
}

TEST_F(AdsTest, OutcomesRepeatUnderTheSameSeed) {
    auto pattern = [&](uint64_t seed) {
        ads::resetForTesting();
        ads::setRaiseAdEventsOnMainThread(true);
        settings.seed = seed;
        settings.format(ads::AdFormat::Interstitial).fillRate = 0.5;
        settings.format(ads::AdFormat::Interstitial).latencyMin = 0;
        settings.format(ads::AdFormat::Interstitial).latencyMax = 2;
        apply();
        std::string out;
        for (int i = 0; i < 24; ++i) {
            ads::InterstitialAd::load(ads::kTestInterstitialUnit, {}, [&out, i](auto ad, auto) {
                out += (ad ? "+" : "-") + std::to_string(i) + " ";
            });
        }
        for (int frame = 0; frame < 40; ++frame) step(0.1);
        return out;
    };
    const std::string first = pattern(7);
    EXPECT_EQ(first, pattern(7));
    EXPECT_NE(first.find('+'), std::string::npos);
    EXPECT_NE(first.find('-'), std::string::npos);
    EXPECT_NE(first, pattern(8));
}

TEST_F(AdsTest, RewardIsGrantedOnlyAfterTheWatchTime) {
    settings.format(ads::AdFormat::Rewarded).watchSeconds = 5;
    apply();
    auto rewarded = loadNow<ads::RewardedAd>(ads::kTestRewardedUnit);
    record(*rewarded);
    rewarded->show(rewardRecorder());
    step(4.9);
    EXPECT_EQ(events, (Strings{"opened", "impression", "paid 6000 INR"}));
    step(0.1);
    EXPECT_EQ(events.back(), "reward coins 10");
    ads::closeShownAd();
    step();
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(std::count(events.begin(), events.end(), "reward coins 10"), 1);
}

TEST_F(AdsTest, ClosingBeforeTheWatchTimeForfeitsTheReward) {
    auto rewarded = loadNow<ads::RewardedAd>(ads::kTestRewardedUnit);
    record(*rewarded);
    rewarded->show(rewardRecorder());
    step(2);
    ads::closeShownAd();
    step(10);
    EXPECT_EQ(events, (Strings{"opened", "impression", "paid 6000 INR", "closed"}));
}

TEST_F(AdsTest, RewardFaultSwitches) {
    struct Case {
        const char* name;
        ads::FaultSettings faults;
        Strings afterScript;  // what follows the show events when the script rewards
    };
    ads::FaultSettings twice, never, afterClose;
    twice.rewardTwice = true;
    never.rewardNever = true;
    afterClose.rewardAfterClose = true;
    const std::vector<Case> cases = {
        {"normal", {}, {"reward coins 10", "closed"}},
        {"twice", twice, {"reward coins 10", "reward coins 10", "closed"}},
        {"never", never, {"closed"}},
        {"after the close", afterClose, {"closed", "reward coins 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        events.clear();
        settings.faults = c.faults;
        apply();
        auto rewarded = loadNow<ads::RewardedAd>(ads::kTestRewardedUnit);
        record(*rewarded);
        rewarded->show(rewardRecorder());
        step();
        events.clear();
        ads::rewardShownAd();
        step();
        EXPECT_EQ(events, c.afterScript);
    }
}

TEST_F(AdsTest, ADestroyedAdNeverCallsBack) {
    auto rewarded = loadNow<ads::RewardedAd>(ads::kTestRewardedUnit);
    record(*rewarded);
    rewarded->show(rewardRecorder());
    rewarded->destroy();  // before its opened events were delivered
    EXPECT_FALSE(rewarded->canShowAd());
    EXPECT_EQ(ads::shownAdFormat(), "rewarded");  // the card stays until it is closed
    ads::rewardShownAd();
    step(10);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ads::shownAdFormat());
}

TEST_F(AdsTest, EventsAfterDestroyFaultKeepsADestroyedAdTalking) {
    settings.faults.eventsAfterDestroy = true;
    apply();
    auto rewarded = loadNow<ads::RewardedAd>(ads::kTestRewardedUnit);
    record(*rewarded);
    rewarded->show(rewardRecorder());
    rewarded->destroy();
    ads::rewardShownAd();
    step();
    EXPECT_EQ(events,
              (Strings{"opened", "impression", "paid 6000 INR", "reward coins 10", "closed"}));
}

TEST_F(AdsTest, FailureToOpenLeavesTheScreenFree) {
    settings.format(ads::AdFormat::Interstitial).openFailureRate = 1;
    apply();
    auto inter = loadNow<ads::InterstitialAd>(ads::kTestInterstitialUnit);
    record(*inter);
    inter->show();
    step();
    EXPECT_EQ(events, (Strings{"failed " + std::to_string(ads::kShowErrorFailedToOpen)}));
    EXPECT_FALSE(ads::shownAdFormat());
    EXPECT_FALSE(inter->canShowAd());
}

TEST_F(AdsTest, ASecondAdCannotCoverTheOneOnScreen) {
    auto first = loadNow<ads::InterstitialAd>(ads::kTestInterstitialUnit);
    auto second = loadNow<ads::AppOpenAd>(ads::kTestAppOpenUnit);
    first->show();
    record(*second);
    second->show();
    step();
    EXPECT_EQ(events, (Strings{"failed " + std::to_string(ads::kShowErrorAnotherAdShowing)}));
    EXPECT_EQ(ads::shownAdFormat(), "interstitial");
}

TEST_F(AdsTest, RequestsAreRecordedWithExtrasOrientationAndTestDevices) {
    ads::RequestConfiguration config = ads::getRequestConfiguration();
    EXPECT_TRUE(config.testDeviceIds.empty());
    config.testDeviceIds.push_back(ads::kTestDeviceId);
    ads::setRequestConfiguration(config);
    ads::AdRequest request;
    request.extras["npa"] = "1";
    step(3);
    ads::AppOpenAd::load(ads::kTestAppOpenUnit, ads::ScreenOrientation::Portrait, request, nullptr);
    ads::RewardedAd::load(ads::kTestRewardedUnit, {}, nullptr);

    const auto requests = ads::recordedRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].format, ads::AdFormat::AppOpen);
    EXPECT_EQ(requests[0].adUnitId, ads::kTestAppOpenUnit);
    EXPECT_EQ(requests[0].extras, (std::map<std::string, std::string>{{"npa", "1"}}));
    EXPECT_EQ(requests[0].orientation, ads::ScreenOrientation::Portrait);
    EXPECT_EQ(requests[0].testDeviceIds, Strings{ads::kTestDeviceId});
    EXPECT_DOUBLE_EQ(requests[0].gameTime, 3);
    EXPECT_FALSE(requests[0].size);
    EXPECT_EQ(requests[1].format, ads::AdFormat::Rewarded);
    EXPECT_TRUE(requests[1].extras.empty());
    EXPECT_FALSE(requests[1].orientation);
}

TEST(AdsTestDevice, IsThirtyTwoUpperCaseHexCharacters) {
    const std::string id = ads::kTestDeviceId;
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF"), std::string::npos);
}

TEST_F(AdsTest, CardTakesEveryClickAndItsCloseButtonWorksOnceAllowed) {
    settings.format(ads::AdFormat::Interstitial).closeAfterSeconds = 2;
    apply();
    EXPECT_FALSE(ads::handlePointerDown(540, 960));
    EXPECT_FALSE(ads::closeButtonRect());
    auto inter = loadNow<ads::InterstitialAd>(ads::kTestInterstitialUnit);
    inter->show();
    record(*inter);
    step();

    const auto elements = ads::overlayElements();
    ASSERT_FALSE(elements.empty());
    const auto& backdrop = elements.front();
    EXPECT_EQ(backdrop.kind, ads::OverlayElement::Kind::FilledRect);
    EXPECT_FLOAT_EQ(backdrop.rect.w, 1080);
    EXPECT_FLOAT_EQ(backdrop.rect.h, 1920);
    const bool namesFormat = std::any_of(elements.begin(), elements.end(), [](const auto& e) {
        return e.text.find("Interstitial") != std::string::npos;
    });
    EXPECT_TRUE(namesFormat);

    const platform::Rect close = *ads::closeButtonRect();
    const platform::Vec2 c = close.center();
    EXPECT_TRUE(ads::handlePointerDown(10, 10));
    EXPECT_TRUE(ads::handleClick(c.x, c.y));  // not yet allowed
    step(1);
    EXPECT_EQ(ads::shownAdFormat(), "interstitial");
    EXPECT_TRUE(ads::handleClick(540, 960));  // the ad itself
    step(1);
    EXPECT_TRUE(ads::handleClick(c.x, c.y));
    step();
    EXPECT_FALSE(ads::shownAdFormat());
    EXPECT_EQ(events, (Strings{"opened", "impression", "paid 4000 INR", "clicked", "closed"}));
    EXPECT_TRUE(ads::overlayElements().empty());
}

TEST_F(AdsTest, RewardedCardCountsDownToTheReward) {
    auto rewarded = loadNow<ads::RewardedAd>(ads::kTestRewardedUnit);
    rewarded->show(nullptr);
    step(1.5);
    auto hasText = [](const std::string& text) {
        const auto elements = ads::overlayElements();
        return std::any_of(elements.begin(), elements.end(),
                           [&](const auto& e) { return e.text == text; });
    };
    EXPECT_TRUE(hasText("Reward in 4 s"));
    step(4);
    EXPECT_TRUE(hasText("Reward earned"));
}

TEST_F(AdsTest, InitializeReportsEveryAdapterInNameOrder) {
    settings.adapters.clear();
    settings.adapters["b.partner"] = {ads::AdapterState::NotReady, "", 0};
    settings.adapters["a.network"] = {ads::AdapterState::Ready, "", 0};
    settings.initializeLatency = 0.5;
    apply();
    std::vector<std::pair<std::string, int>> seen;
    ads::initialize([&](const ads::AdapterStatusMap& status) {
        for (const auto& [name, s] : status) {
            seen.emplace_back(name, static_cast<int>(s.initializationState));
        }
    });
    step(0.4);
    EXPECT_TRUE(seen.empty());
    step(0.1);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a.network", 1}, {"b.partner", 0}}));
}

TEST_F(AdsTest, InspectorOpensOnlyOnATestDeviceAndListsUnits) {
    std::vector<std::optional<ads::AdInspectorError>> closed;
    auto onClosed = [&](std::optional<ads::AdInspectorError> e) { closed.push_back(e); };
    ads::openAdInspector(onClosed);
    step();
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_TRUE(closed[0]);
    EXPECT_FALSE(ads::isAdInspectorOpen());

    ads::setRequestConfiguration({{ads::kTestDeviceId}});
    loadNow<ads::InterstitialAd>(ads::kTestInterstitialUnit);
    ads::openAdInspector(onClosed);
    step();
    EXPECT_TRUE(ads::isAdInspectorOpen());
    const std::string text = ads::inspectorText();
    EXPECT_NE(text.find("sim-test/interstitial [interstitial] ready; requests 1"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("sim-test/rewarded [rewarded] not requested"), std::string::npos);
    EXPECT_TRUE(ads::handlePointerDown(540, 960));
    const platform::Vec2 c = ads::closeButtonRect()->center();
    EXPECT_TRUE(ads::handleClick(c.x, c.y));
    step();
    EXPECT_FALSE(ads::isAdInspectorOpen());
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_FALSE(closed[1]);
}

}  // namespace
