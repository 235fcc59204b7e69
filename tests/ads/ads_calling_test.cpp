// The button hooks of AdsCalling, its app-open show at start and the rewarded listener that
// every enabling adds.
#include "ads_fixture.h"

using namespace ads_testing;
using platform::LogLevel;

class AdsCallingTest : public AdsTest {
  protected:
    AdsManager* manager = nullptr;
    void SetUp() override {
        AdsTest::SetUp();
        manager = startManager();
    }
    // Builds an object that carries only an AdsCalling and returns it by name, so two objects
    // alive together need different names.
    platform::SceneObject* addCalling(const std::string& name = "Hooks") {
        build(R"({"objects": [{"name": ")" + name +
              R"(", "components": [{"type": "AdsCalling"}]}]})");
        return engine().findPath(name);
    }
};

TEST_F(AdsCallingTest, StartShowsTheAppOpenAd) {
    addCalling();
    // A single frame is enough for the component's start to run and show the ad.
    frames(1);
    EXPECT_EQ(net::shownAdFormat(), std::string("app-open"));
}

// With the flag false, showInter asks for the interstitial twice; each ask that finds none ready
// logs a line and requests another, which gives two lines and two requests.
TEST_F(AdsCallingTest, ShowInterWithTheFlagFalseAsksTwice) {
    AdsCalling* hooks = addCalling()->getComponent<AdsCalling>();
    net::closeShownAd();
    frames();
    manager->LoadRewardedAd();  // unrelated; the interstitial below is the one that matters
    manager->InitializeSDK();   // destroys the ready interstitial and loads another
    manager->IsInterstitialAdLoaded = false;
    // Read after InitializeSDK, so that only what showInter requests is counted.
    const int before = requestCount(net::AdFormat::Interstitial);
    platform::log::clear();
    hooks->showInter();
    EXPECT_EQ(logCount("Interstitial ad is not ready yet."), 2);
    EXPECT_EQ(levelOf("Interstitial ad is not ready yet."), LogLevel::Info);
    EXPECT_EQ(requestCount(net::AdFormat::Interstitial), before + 2);
    // Lets a requested interstitial load and the flag turn true for the second half.
    frames();
    // With the flag true it asks once, and shows.
    platform::log::clear();
    hooks->showInter();
    EXPECT_EQ(logCount("Showing interstitial ad."), 1);
    EXPECT_EQ(logCount("Interstitial ad is not ready yet."), 0);
}

TEST_F(AdsCallingTest, EachEnablingAddsAListenerThatAsksForAnotherRewardedAdFirst) {
    platform::SceneObject* object = addCalling();
    frames(1);
    net::closeShownAd();
    // Disabling does not remove the listener, so switching off and on again leaves two from the
    // same component.
    object->setActive(false);
    object->setActive(true);  // the second enabling
    EXPECT_EQ(manager->Events().onRewardedVideoAdRewarded.listenerCount(), 2u);
    frames();
    platform::log::clear();
    const int before = requestCount(net::AdFormat::Rewarded);

    std::vector<int> requestsSeenByCallback;
    // Records how many rewarded requests had been made by the time the callback ran. The expected
    // list with the single value 2 shows both that the callback ran once and that both listeners
    // had already asked.
    manager->ShowRewardedAd([&](net::Reward) {
        requestsSeenByCallback.push_back(requestCount(net::AdFormat::Rewarded) - before);
    });
    net::rewardShownAd();
    frames();
    EXPECT_EQ(requestsSeenByCallback, std::vector<int>{2});
    EXPECT_EQ(logCount("Rewarded ad is not ready yet."), 2);
    // The spent ad was destroyed by the first request: its close stays silent, so the only
    // further load is none; what the listeners asked for has loaded.
    EXPECT_EQ(logCount("Rewarded ad full screen content closed."), 0);
    // Still 2 after the frames: the callback and the end of the shown ad added no request of their
    // own.
    EXPECT_EQ(requestCount(net::AdFormat::Rewarded) - before, 2);
    EXPECT_EQ(logCount("Rewarded ad rewarded the user. Type: coins, amount: 10."), 1);
}

TEST_F(AdsCallingTest, GetRewardCallsRewardedNewAndListenersOfADeadCallingDoNothing) {
    platform::SceneObject* object = addCalling();
    frames(1);
    net::closeShownAd();
    frames();
    object->getComponent<AdsCalling>()->GetReward();
    net::rewardShownAd();
    frames();
    // This line is written by the callback that GetReward passes on, so one occurrence means one
    // reward delivered.
    EXPECT_EQ(logCount("Rewarded Ads Calling "), 1);
    // Its own listener asked for one more rewarded ad before the callback ran.
    EXPECT_EQ(logCount("Rewarded ad is not ready yet."), 1);

    engine().destroy(object);
    frames();
    // The listener outlives its component and is still called; it has to notice that the component
    // is gone and do nothing.
    ASSERT_EQ(manager->Events().onRewardedVideoAdRewarded.listenerCount(), 1u);
    platform::log::clear();
    // A null callback is accepted: the reward is still logged once.
    manager->ShowRewardedAd(nullptr);
    net::rewardShownAd();
    frames();
    EXPECT_EQ(logCount("Rewarded ad is not ready yet."), 0) << "a dead component asks for nothing";
    EXPECT_EQ(logCount("Rewarded ad rewarded the user. Type: coins, amount: 10."), 1);
}

// Follows the hooks through to the views the manager holds, with the fixed banner expected at the
// top. The rectangle is hidden before the banner is shown again, so each hook is seen to affect
// its own view.
TEST_F(AdsCallingTest, BannerAndRectangleHooksReachTheManager) {
    AdsCalling* hooks = addCalling()->getComponent<AdsCalling>();
    hooks->ShowBannerBtn();
    hooks->ShowMrac();
    frames();
    const auto banner = AdsManagerTestAccess::bannerView(*manager);
    const auto mrec = AdsManagerTestAccess::mrecView(*manager);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(mrec, nullptr);
    EXPECT_EQ(banner->position(), net::AdPosition::Top);
    hooks->HideMrac();
    EXPECT_FALSE(mrec->isVisible());
    hooks->ShowBannerBtn();
    EXPECT_TRUE(banner->isVisible());
    hooks->HideBannerBtn();
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(AdsCallingTest, HooksWithoutAManagerSaySoAndDoNothing) {
    // The hooks look the manager up through instance, so it has to be empty before they are
    // called.
    engine().destroy(manager->sceneObject());
    frames(1);
    ASSERT_FALSE(AdsManager::instance);
    AdsCalling* hooks = addCalling()->getComponent<AdsCalling>();
    hooks->showInter();
    hooks->GetReward();
    frames();
    EXPECT_TRUE(platform::log::contains("AdsCalling.showInter: there is no AdsManager"));
    EXPECT_TRUE(platform::log::contains("AdsCalling.GetReward: there is no AdsManager"));
}

TEST_F(AdsCallingTest, TestPanelFragmentBindsEveryHookWithALabel) {
    // The fragment holds a single object, so it is wrapped in a Canvas to form a complete scene
    // text.
    build(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
          readFile(std::string(SHAADI_ASSETS) + "/scenes/fragments/ad_test_panel.json") + "]}]}");
    platform::SceneObject* panel = engine().findPath("Canvas/AdTestPanel");
    ASSERT_NE(panel, nullptr);
    // The panel starts inactive, so its AdsCalling has not been enabled yet and the checks after
    // setActive see the first enabling.
    EXPECT_FALSE(panel->ownActive());
    std::set<std::string> bound;
    for (const auto& child : panel->children()) {
        if (auto* button = child->getComponent<platform::Button>()) {
            // Collects the operation of every binding on the panel's direct children. The check
            // below looks for the listed names only, so extra bindings do not fail it.
            for (const auto& b : button->onClick) bound.insert(b.operation());
            if (child->name() != "Close") {
                // A button's label is expected as its first child; "Close" is exempt.
                ASSERT_NE(child->child(0), nullptr) << child->name();
                EXPECT_NE(child->child(0)->getComponent<platform::TextLabel>(), nullptr);
            }
        }
    }
    for (const char* op :
         {"AdsCalling.ShowMrac", "AdsCalling.HideMrac", "AdsCalling.ShowBannerBtn",
          "AdsCalling.HideBannerBtn", "AdsCalling.showInter", "AdsCalling.GetReward",
          "AdsManager.ShowAppOpenAd", "AdsManager.ShowInterstitialAd",
          "AdsManager.ShowRewardedInterstitialAd", "AdsManager.ShowTopBanner",
          "AdsManager.ShowBottomBanner", "AdsManager.ShowTopAdaptiveBanner",
          "AdsManager.ShowBottomAdaptiveBanner", "AdsManager.HideBanner", "AdsManager.ShowMrec",
          "AdsManager.HideMrec", "AdsManager.OpenAdsInspector"}) {
        EXPECT_TRUE(bound.contains(op)) << op;
    }
    // Opening the panel enables its AdsCalling: the app-open ad shows, a listener is added.
    panel->setActive(true);
    frames(1);
    EXPECT_EQ(net::shownAdFormat(), std::string("app-open"));
    // Exactly one, because building the inactive panel added none.
    EXPECT_EQ(manager->Events().onRewardedVideoAdRewarded.listenerCount(), 1u);
    net::closeShownAd();
    frames();
    // Depends on the order of children in the fragment: the third has to be the button that shows
    // the interstitial. The app-open ad is closed first, so the format read next comes from this
    // click.
    panel->child(2)->getComponent<platform::Button>()->click();
    EXPECT_EQ(net::shownAdFormat(), std::string("interstitial"));
}
