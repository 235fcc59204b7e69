// Set-up of the ad manager: creation, the initialisation sequence and its log, requests and
// their "npa" extra, unit identifiers, and the kept-alive scene object.
#include "ads_fixture.h"
#include "shipped_scene.h"

using namespace ads_testing;
using platform::LogLevel;

// The three loading lines come before the adapter lines because set-up requests its ads without
// waiting for the network to report that it is initialised. Adapters that are not ready are logged
// but hold nothing back.
TEST_F(AdsTest, SetUpLogsEachAdapterAndLoadsAppOpenInterstitialRewardedInThatOrder) {
    struct Case {
        net::AdapterStatusMap adapters;
        std::vector<std::string> expected;
    };
    const net::AdapterStatus ready{net::AdapterState::Ready, "Ready.", 0};
    const net::AdapterStatus notReady{net::AdapterState::NotReady, "Timeout.", 0};
    const Case cases[] = {
        {{{"sim.A", ready}, {"sim.B", notReady}},
         {"Loading the app open ad.", "Loading the interstitial ad.", "Loading the rewarded ad.",
          "Adapter: sim.A is initialized.", "Adapter: sim.B not ready."}},
        {{{"sim.B", notReady}},
         {"Loading the app open ad.", "Loading the interstitial ad.", "Loading the rewarded ad.",
          "Adapter: sim.B not ready."}},
    };
    for (const Case& c : cases) {
        // All cases run inside one test, so the fixture is rebuilt by hand to give each a fresh
        // engine, log and request record. TearDown comes first because the framework has already
        // called SetUp, and it will call TearDown again after the last case.
        TearDown();
        SetUp();
        net::AdSettings settings = net::instantSettings();
        settings.adapters = c.adapters;
        // The adapters must be in place before InitializeSDK, whose log lines report them.
        net::setSettings(settings);
        AdsManager* manager = addManager();
        ASSERT_NE(manager, nullptr);
        manager->InitializeSDK();
        frames();
        EXPECT_EQ(logLinesStartingWith({"Loading the", "Adapter: "}), c.expected);
        EXPECT_TRUE(net::raiseAdEventsOnMainThread());
        const auto config = net::getRequestConfiguration();
        EXPECT_EQ(config.testDeviceIds, std::vector<std::string>{net::kTestDeviceId});
        // The loads ran before the network reported completion, and all three arrived.
        EXPECT_TRUE(manager->IsAppOpenAdAvailable());
        EXPECT_TRUE(manager->IsInterstitialAdLoaded);
        // sim.B appears in both cases, so this needs no condition. An adapter that is not ready is
        // reported at Info, not as an error.
        EXPECT_EQ(levelOf("Adapter: sim.B not ready."), LogLevel::Info);
    }
}

TEST_F(AdsTest, RequestsCarryTheStoredConsentValueExceptTheAdaptiveBanner) {
    struct Case {
        // nullopt means that the preference is not written at all, in which case the requests must
        // carry "0".
        std::optional<std::string> stored;
        std::string npa;
    };
    for (const Case& c : {Case{std::nullopt, "0"}, Case{"1", "1"}, Case{"0", "0"}}) {
        TearDown();
        SetUp();
        // Must follow SetUp, which replaces the preference store, and come before the manager
        // makes its first request.
        if (c.stored) platform::preferences().setString("NPA", *c.stored);
        AdsManager* manager = addManager();
        manager->InitializeSDK();
        manager->ShowTopBanner();
        manager->ShowMrec();
        manager->ShowBottomAdaptiveBanner();
        frames();
        const auto requests = net::recordedRequests();
        // Set-up makes three requests and the three banner calls one each. They are recorded in
        // call order: app-open, interstitial, rewarded, top banner, medium rectangle, adaptive
        // banner. The indices below rely on that order.
        ASSERT_EQ(requests.size(), 6u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(requests[i].extras, (std::map<std::string, std::string>{{"npa", c.npa}}))
                << "request " << i;
            EXPECT_EQ(requests[i].testDeviceIds, std::vector<std::string>{net::kTestDeviceId});
        }
        EXPECT_TRUE(requests[5].extras.empty()) << "the adaptive banner carries no extras";
        EXPECT_EQ(requests[5].size, net::AdSize::anchoredAdaptive(net::AdSize::FullWidth));
        EXPECT_EQ(requests[0].orientation, net::ScreenOrientation::Portrait);
    }
}

namespace {
// Production-style unit ids that the network knows, and the manager fields naming them.
void registerProductionUnits() {
    net::AdSettings settings = net::instantSettings();
    // The medium rectangle has an identifier of its own but is registered as a banner, since the
    // network has no separate format for it.
    settings.units = {{"shaadi/app-open", net::AdFormat::AppOpen},
                      {"shaadi/banner", net::AdFormat::Banner},
                      {"shaadi/mrec", net::AdFormat::Banner},
                      {"shaadi/inter", net::AdFormat::Interstitial},
                      {"shaadi/rewarded", net::AdFormat::Rewarded},
                      {"shaadi/rewarded-inter", net::AdFormat::RewardedInterstitial}};
    net::setSettings(settings);
}

// Returns a bare "ids" member without surrounding braces, to be pasted into a component object.
// The identifiers must match those registered above, or the loads fail.
std::string productionIds() {
    return R"("ids": {"appOpen": "shaadi/app-open", "banner": "shaadi/banner", "mrec": "shaadi/mrec",
                      "inter": "shaadi/inter", "rewarded": "shaadi/rewarded",
                      "rewardedInter": "shaadi/rewarded-inter"})";
}
}  // namespace

// The choice between configured and test units is made at each load, not once at set-up, so
// flipping testAds changes later requests and leaves earlier ones alone.
TEST_F(AdsTest, UnitIdentifiersFollowTestAdsAtEachLoad) {
    registerProductionUnits();
    build(R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager", )" +
          productionIds() + "}]}]}");
    AdsManager* manager = AdsManager::instance.get();
    ASSERT_NE(manager, nullptr);
    manager->InitializeSDK();
    manager->ShowTopBanner();
    manager->ShowMrec();
    // Nothing of this format is held yet, so the show ends in a load and adds a request to the
    // list.
    manager->ShowRewardedInterstitialAd();
    // Six requests precede this point and use the configured identifiers; the two after it use the
    // test ones, which gives the eight entries expected below.
    manager->testAds = true;
    manager->ShowBottomBanner();
    manager->LoadRewardedAd();
    frames();
    std::vector<std::string> units;
    for (const auto& r : net::recordedRequests()) units.push_back(r.adUnitId);
    EXPECT_EQ(units,
              (std::vector<std::string>{"shaadi/app-open", "shaadi/inter", "shaadi/rewarded",
                                        "shaadi/banner", "shaadi/mrec", "shaadi/rewarded-inter",
                                        "sim-test/banner", "sim-test/rewarded"}));
    EXPECT_STREQ(AdsManager::IDs::test_Mrec, AdsManager::IDs::test_Banner);
    EXPECT_EQ(logLinesWith({"failed to load"}), std::vector<std::string>{});
}

// With the flag set in the scene, the configured identifiers must go unused even though they are
// present. They are registered with the network, so requesting one by mistake would load without
// an error and show up only in the list of units.
TEST_F(AdsTest, TestAdsSetInTheSceneGivesEveryFormatTheNetworksTestUnit) {
    registerProductionUnits();
    build(
        R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager", "testAds": true, )" +
        productionIds() + "}]}]}");
    AdsManager* manager = AdsManager::instance.get();
    ASSERT_NE(manager, nullptr);
    manager->InitializeSDK();
    manager->ShowTopBanner();
    manager->ShowMrec();
    manager->ShowRewardedInterstitialAd();
    manager->ShowBottomAdaptiveBanner();
    frames();
    std::vector<std::string> units;
    for (const auto& r : net::recordedRequests()) units.push_back(r.adUnitId);
    using IDs = AdsManager::IDs;
    EXPECT_EQ(units, (std::vector<std::string>{IDs::test_AppOpen, IDs::test_Inter,
                                               IDs::test_Rewarded, IDs::test_Banner, IDs::test_Mrec,
                                               IDs::test_RewardedInter, IDs::test_Banner}));
    EXPECT_EQ(units[3], units[4]) << "the banner and the medium rectangle share one test unit";
    EXPECT_EQ(logLinesWith({"failed to load"}), std::vector<std::string>{});
}

// Here appOpen names a unit of another format, inter is empty and rewarded is left out. The
// manager passes the identifiers on unchecked, and each failure comes back through its format's
// own error line.
TEST_F(AdsTest, WrongConfiguredUnitsReachTheNetworkAndTheirFailuresAreLogged) {
    build(R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager",
              "ids": {"inter": "", "appOpen": "sim-test/banner"}}]}]})");
    AdsManager::instance->InitializeSDK();
    frames();
    const net::LoadAdError empty{net::kErrorInvalidRequest, "sim.ads",
                                 "Invalid request: the ad unit identifier is empty."};
    EXPECT_EQ(levelOf("interstitial ad failed to load an ad with error : " + empty.toString()),
              LogLevel::Error);
    // The size is compared with 1 so that a missing line and a repeated one both fail.
    EXPECT_EQ(logLinesWith({"app open ad failed to load an ad with error : "}).size(), 1u);
    EXPECT_EQ(logLinesWith({"Rewarded ad failed to load an ad with error : "}).size(), 1u);
    EXPECT_FALSE(AdsManager::instance->IsInterstitialAdLoaded);
}

// The first manager claims the static instance and its object is marked as kept. A later one finds
// the instance taken and removes its own object.
TEST_F(AdsTest, FirstManagerStaysAliveAcrossScenesAndALaterCopyRemovesItself) {
    AdsManager* first = addManager(true, "Ads");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AdsManager::instance.get(), first);
    EXPECT_TRUE(engine().isKept(first->sceneObject()));

    AdsManager* second = addManager(true, "LaterAds");
    // The copy still exists right after the build, because its removal takes effect in the frames
    // that follow. The pointer must not be used after them.
    ASSERT_NE(second, nullptr);
    frames(1);
    EXPECT_EQ(engine().findPath("LaterAds"), nullptr);
    EXPECT_EQ(AdsManager::instance.get(), first);
    EXPECT_NE(engine().findPath("Ads"), nullptr);
}

TEST_F(AdsTest, SecondInitializeRequestsEveryFormatAgainAndTheLastLoadIsHeld) {
    AdsManager* manager = addManager();
    manager->InitializeSDK();
    // No frame runs between the two calls, so both loads are pending and the handle is still empty
    // at the second. There is no held ad for it to destroy.
    manager->InitializeSDK();
    frames();
    EXPECT_EQ(requestCount(net::AdFormat::AppOpen), 2);
    EXPECT_EQ(requestCount(net::AdFormat::Interstitial), 2);
    EXPECT_EQ(requestCount(net::AdFormat::Rewarded), 2);
    // Both loads complete; the one that completes last is held, the other is not destroyed.
    const auto held = AdsManagerTestAccess::interstitialAd(*manager);
    ASSERT_NE(held, nullptr);
    const auto loaded = logLinesWith({"Interstitial ad loaded with response : "});
    ASSERT_EQ(loaded.size(), 2u);
    // The response text identifies the ad, so matching the second loaded line proves that the
    // handle holds the ad that arrived last.
    EXPECT_EQ(loaded[1],
              "Interstitial ad loaded with response : " + held->getResponseInfo()->toString());
    manager->ShowInterstitialAd();
    EXPECT_TRUE(platform::log::contains("Showing interstitial ad."));
}

// Uses the manager as configured in the game's own scene 0 rather than one built from test text,
// so a mistake in the shipped fields shows up here.
TEST_F(AdsTest, SceneZerosManagerLoadsAndBindsEveryOperation) {
    auto shipped = testing_support::takeFromShippedScene(engine(), 0, "AdsManager");
    ASSERT_NE(shipped, nullptr);
    engine().adoptRoot(std::move(shipped));
    ASSERT_TRUE(AdsManager::instance);
    AdsManager::instance->InitializeSDK();
    EXPECT_TRUE(net::raiseAdEventsOnMainThread());
    frames();
    EXPECT_TRUE(AdsManager::instance->IsInterstitialAdLoaded);
    EXPECT_EQ(logLinesWith({"failed"}), std::vector<std::string>{});

    // Scene events name operations by string, so each name is looked up in the registered type.
    // Renaming one in the manager would break the scene data that refers to it.
    const platform::ComponentType* type =
        platform::ComponentRegistry::instance().find("AdsManager");
    ASSERT_NE(type, nullptr);
    for (const char* op :
         {"ShowAppOpenAd", "ShowInterstitialAd", "ShowRewardedInterstitialAd", "ShowTopBanner",
          "ShowBottomBanner", "ShowTopAdaptiveBanner", "ShowBottomAdaptiveBanner", "HideBanner",
          "ShowMrec", "HideMrec", "OpenAdsInspector", "InitializeSDK"}) {
        EXPECT_NE(type->operation(op), nullptr) << op;
    }
}

// Errors must lead to the faulty value: the scene name, then a path such as
// /objects/0/components/0/ids/inters, then the reason. An unknown name is rejected rather than
// ignored, so a slip like "inters" for "inter" cannot pass unnoticed.
TEST_F(AdsTest, BadManagerFieldsNameThePointer) {
    struct Case {
        const char* fields;
        const char* error;
    };
    const Case cases[] = {
        {R"("ids": {"inters": "x"})", "/objects/0/components/0/ids/inters: unknown field 'inters'"},
        {R"("ids": {"inter": 3})", "/objects/0/components/0/ids/inter: expected a string"},
        {R"("events": {"onRewarded": []})",
         "/objects/0/components/0/events/onRewarded: unknown field 'onRewarded'"},
        {R"("events": {"onRewardedVideoAdRewarded": [{"op": "AdsManager.Nope"}]})",
         "/objects/0/components/0/events/onRewardedVideoAdRewarded/0/op: unknown operation "
         "'AdsManager.Nope'"},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::string text = std::string(R"({"objects": [{"name": "Ads", "components": [)") +
                                 R"({"type": "AdsManager", )" + c.fields + "}]}]}";
        // The loader is called directly because the fixture's build helper treats a scene error as
        // a test failure, while here the error is the expected result.
        EXPECT_FALSE(engine().sceneLoader().buildFromText(text, "scenes/test.json", &error));
        EXPECT_EQ(error, std::string("scenes/test.json: ") + c.error);
    }
}

TEST_F(AdsTest, AdInspectorOpensForTheConfiguredTestDevice) {
    AdsManager* manager = addManager();
    // The inspector opens only on a test device, and the device is registered by InitializeSDK, so
    // the same call has no effect here and succeeds after set-up.
    manager->OpenAdsInspector();
    EXPECT_FALSE(net::isAdInspectorOpen()) << "not a test device before set-up";
    manager->InitializeSDK();
    manager->OpenAdsInspector();
    EXPECT_TRUE(net::isAdInspectorOpen());
    net::closeAdInspector();
    frames();
    EXPECT_FALSE(net::isAdInspectorOpen());
}
