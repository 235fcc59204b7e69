// The splash's scale-in and loading bar, on a small splash scene; the bar loop is the one the
// loading scene runs too.
#include <string>

#include "flow/splash.h"
#include "flow_fixture.h"
#include "platform/services/adnet/mobile_ads.h"

namespace {

std::string splashScene(float startFill) {
    return R"({ "objects": [
      { "name": "Splash", "components": [ { "type": "Splash", "Loading": "Canvas/Bar/Fill",
          "policyPanel": "Canvas/Consent", "Loadingbar": "Canvas/Bar", "Character": "Canvas/Bride" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Bride", "active": false, "scale": [0.3, 0.3, 1], "rect": { "size": [600, 1320] } },
        { "name": "Bar", "active": false, "rect": { "size": [800, 60] }, "children": [
          { "name": "Fill", "components": [ { "type": "Image", "fill": "horizontal", "fillAmount": )" +
           std::to_string(startFill) + R"( } ] } ] },
        { "name": "Consent", "children": [
          { "name": "Accept", "rect": { "size": [400, 100] },
            "components": [ { "type": "Image" }, { "type": "Button", "onClick": [ { "op": "Splash.Accept" } ] } ] },
          { "name": "Policy", "rect": { "size": [400, 100] }, "position": [0, -200],
            "components": [ { "type": "Image" }, { "type": "Button", "onClick": [ { "op": "Splash.Policy" } ] } ] } ] }
      ] } ] })";
}

}  // namespace

class LoadingBarTest : public flow_testing::FlowTest {
  protected:
    // Looks the image up afresh on each call, because restartEngine destroys the objects of the
    // previous case. Neither lookup is checked for null, so the splash scene must still be there
    // when this is called.
    platform::UiImage* fill() {
        return engine().findPath("Canvas/Bar/Fill")->getComponent<platform::UiImage>();
    }
};

TEST_F(LoadingBarTest, BarLandsOnExactlyOneAndOnlyThenOpensTheMenu) {
    struct Case {
        float start;
        int minSteps, maxSteps;
    };
    // 0.9999 is one step short of full: a bar that merely rounds to 1 does not count.
    const Case cases[] = {{0.0f, 25, 34}, {0.95f, 2, 2}, {0.9999f, 1, 1}, {1.0f, 0, 0}};
    // The bounds for an empty bar allow an average step of 1/34 to 1/25, about 0.029 to 0.04. From
    // 0.95, one step of that size reaches 0.99 at most, so a second is needed to land on 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "starting fill " << c.start);
        restartEngine();
        adopt(splashScene(c.start));
        float last = fill()->fillAmount();
        int steps = 0;
        // The 60 second limit on game time turns a bar that never fills into a failure of the
        // scene check after the loop, instead of a test that hangs.
        while (engine().activeSceneIndex() != 1 && engine().time() < 60) {
            engine().step(kFrame);
            // Leaves before fill() looks for a bar that belongs to the splash, not to the menu. It
            // also keeps last at the value seen in the frame before the menu opened.
            if (engine().activeSceneIndex() == 1) break;
            const float now = fill()->fillAmount();
            ASSERT_LE(now, 1.0f);
            if (now != last) ++steps;
            // An adopted scene has no index of its own, so -1 means that no scene has been loaded
            // yet.
            ASSERT_EQ(engine().activeSceneIndex(), -1) << "the menu was asked for at " << now;
            last = now;
        }
        ASSERT_EQ(engine().activeSceneIndex(), 1);
        // Exact equality is intended. Since last comes from the frame before the menu, the full
        // bar must have stood for at least one frame.
        EXPECT_EQ(last, 1.0f);
        EXPECT_GE(steps, c.minSteps);
        EXPECT_LE(steps, c.maxSteps);
        // The scale-in takes 6.25 s before the bar starts; every step waits at least 0.01 s.
        EXPECT_GE(engine().time(), 6.25 + 0.01 * steps);
    }
}

TEST_F(LoadingBarTest, ScaleInShowsTheModelAtOnceTheBarAfterThreePointOneSecondsThenFills) {
    adopt(splashScene(0));
    // Both objects are inactive here, so these lookups rely on findPath returning inactive objects
    // too.
    platform::SceneObject* bride = engine().findPath("Canvas/Bride");
    platform::SceneObject* bar = engine().findPath("Canvas/Bar");
    engine().step(kFrame);
    EXPECT_TRUE(bride->ownActive());
    EXPECT_FALSE(bar->ownActive());

    // With the single step above, this ends 181 frames in, at about 3.02 s, just short of the
    // bar's 3.1 s. The next run adds 9 frames and ends at about 3.17 s, just past it.
    run(3.0);
    EXPECT_FLOAT_EQ(bride->localScale().x, 1);
    EXPECT_FLOAT_EQ(bride->localScale().y, 1);
    EXPECT_FALSE(bar->ownActive());
    run(0.15);
    EXPECT_TRUE(bar->ownActive());

    run(3.05);  // 6.2 s in: the bar has not started
    EXPECT_EQ(fill()->fillAmount(), 0.0f);
    // Ends at about 6.72 s. The bar loop starts at 6.25 s and may wait until 6.65 s before its
    // first step, so the fill must have moved by now.
    run(0.5);  // its first wait is at most 0.4 s
    EXPECT_GT(fill()->fillAmount(), 0.0f);
}

TEST_F(LoadingBarTest, AcceptRemembersTheAnswerHidesThePanelAndRunsASecondScaleIn) {
    adopt(splashScene(0));
    run(1.0);
    // No frame runs between this count and the one after the press, so the difference is what the
    // press itself started. At 1 s the first scale-in is still under way.
    const size_t before = engine().sequences().runningCount();
    press("Canvas/Consent/Accept");
    EXPECT_EQ(store().getInt("accept"), 1);
    EXPECT_FALSE(engine().findPath("Canvas/Consent")->ownActive());
    EXPECT_EQ(engine().sequences().runningCount(), before + 1);
    // Both bar loops add to the one bar; the first to find it full opens the menu.
    EXPECT_TRUE(runUntilScene(1, 30));
}

TEST_F(LoadingBarTest, PolicyOpensThePrivacyPageFromConfiguration) {
    adopt(splashScene(0));
    engine().step(kFrame);
    // The check is on growth from this size, so pages opened earlier do not matter.
    const size_t opened = platform::openedUrls().size();
    press("Canvas/Consent/Policy");
    ASSERT_EQ(platform::openedUrls().size(), opened + 1);
    EXPECT_EQ(platform::openedUrls().back(), "https://shaadistylist.example/privacy");
}

TEST_F(LoadingBarTest, RealSplashSetsUpAdsKeepsTheConsentUntilAcceptedAndNeverShowsAnInterstitial) {
    for (int accepted : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "accept stored as " << accepted);
        restartEngine();
        // The ad layer's state lives outside the engine. Without this reset the second pass could
        // find the first pass's requests and the check for a non-empty list would prove nothing.
        // The settings follow the reset, in the same order as in SetUp.
        platform::adnet::resetForTesting();
        platform::adnet::setSettings(platform::adnet::instantSettings());
        // Stored before the scene loads, because the panel's state is checked straight after
        // loading, before any frame has run.
        store().setInt("accept", accepted);
        ASSERT_TRUE(engine().loadSceneNow(0));
        EXPECT_EQ(engine().findPath("Canvas/ConsentPanel")->ownActive(), accepted == 0);
        engine().step(kFrame);
        EXPECT_FALSE(platform::adnet::recordedRequests().empty()) << "the ad layer was not set up";
        bool interstitial = false;
        ASSERT_TRUE(runUntil(
            [&] {
                // runUntil evaluates this before each step and once more after the last, so the
                // flag samples every frame and stays set once an interstitial has been seen.
                interstitial = interstitial || platform::adnet::shownAdFormat() == "interstitial";
                return engine().activeSceneIndex() == 1;
            },
            30));
        EXPECT_FALSE(interstitial);
    }
}
