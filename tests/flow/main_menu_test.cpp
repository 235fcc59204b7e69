// The main menu (scene 1) and its events panel.
#include "flow/main_menu.h"

#include <chrono>
#include <string>

#include "core/database.h"
#include "core/sound_manager.h"
#include "flow_fixture.h"
#include "platform/services/adnet/mobile_ads.h"
#include "platform/services/analytics/analytics.h"

namespace analytics = platform::analytics;
namespace ads = platform::adnet;

class MainMenuTest : public flow_testing::FlowTest {
  protected:
    // Into the menu with its app-open ad closed, as a player would find it.
    void openMenu() {
        bootInto(1);
        // The ad layer is pumped at the start of each frame, so these frames give the menu's ad
        // time to be requested, filled and shown before it is closed.
        run(0.1);
        ads::closeShownAd();
        // One more frame gives the ad layer a turn after the close, before the test presses
        // anything.
        engine().step(kFrame);
    }
    // The amount is the text of the coin bar's first child. Nothing is checked for null, so the
    // path must name a bar in the current scene.
    std::string label(const std::string& coinBarPath) {
        return engine().findPath(coinBarPath)->child(0)->getComponent<platform::TextLabel>()->text;
    }
    // Counts both outcomes, so a request is counted whether or not an ad was ready. The log is
    // cleared in SetUp and not by restartEngine, so the total covers the whole test.
    int appOpenRequests() {
        return countLines("Showing app open ad.") + countLines("App open ad is not ready yet.");
    }
};

TEST_F(MainMenuTest, PlayAsksForTheBannerAndSoundAtOnceAndTheLoadingSceneHalfASecondLater) {
    openMenu();
    platform::AudioSource* effects = SoundManager::ins->Source_clips.get();
    ASSERT_NE(effects, nullptr);
    // Sounds and ad requests made while the menu was opening are already in these counts, so later
    // growth belongs to the press.
    const int shots = effects->oneShotCount();
    const size_t requests = ads::recordedRequests().size();

    press("Canvas/Play");
    const auto after = ads::recordedRequests();
    ASSERT_GT(after.size(), requests);
    // The newest request is the one compared, as the menu's own app-open request comes earlier in
    // the list.
    EXPECT_EQ(after.back().format, ads::AdFormat::Banner);
    EXPECT_EQ(after.back().position, ads::AdPosition::Top);
    EXPECT_EQ(effects->oneShotCount(), shots + 1);
    EXPECT_EQ(effects->lastOneShot(), SoundManager::ins->Play_clip);
    EXPECT_EQ(GameManager::Instance().themeName, "selection");
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainMenu_Scene", "play_btn"));

    // Brackets the half-second delay. The menu must still be active 0.45 s after the press, and
    // the loading scene must arrive within the next 0.2 s, so by about 0.65 s.
    run(0.45);
    EXPECT_EQ(engine().activeSceneIndex(), 1);
    EXPECT_TRUE(runUntilScene(2, 0.2));
}

TEST_F(MainMenuTest, BackReloadsTheMenuWhichAsksForTheAppOpenAdAgainAndRefreshesItsCoins) {
    openMenu();
    EXPECT_EQ(appOpenRequests(), 1);
    // Set after the menu has read its coins, so the two bars differ: the panel's bar shows 250
    // when it opens, while the menu's bar keeps 0 until the scene is loaded again.
    Database::setCoins(250);
    press("Canvas/Events");
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainMenu_Scene", "Event_btn"));
    EXPECT_TRUE(engine().findPath("Canvas/EventScreen")->ownActive());
    EXPECT_EQ(label("Canvas/EventScreen/CoinBar"), "250");
    EXPECT_EQ(label("Canvas/CoinBar"), "0") << "the menu's own bar was read at the start";

    // The scene index is 1 both before and after the reload, so a different MainMenu component is
    // the sign that the scene was rebuilt. This pointer is only compared and must not be
    // dereferenced after Back, since its object goes away with the old scene.
    MainMenu* first = engine().findComponent<MainMenu>();
    press("Canvas/EventScreen/Back");
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainMenu_Scene", "BackEvent_btn"));
    EXPECT_FALSE(engine().findPath("Canvas/EventScreen")->ownActive());
    ASSERT_TRUE(runUntil([&] { return engine().findComponent<MainMenu>() != first; }, 0.2));
    // Gives the new menu the same time as openMenu does to ask for its ad and fill its coin bar
    // before both are checked.
    run(0.1);
    EXPECT_EQ(engine().activeSceneIndex(), 1);
    EXPECT_EQ(appOpenRequests(), 2);
    EXPECT_EQ(label("Canvas/CoinBar"), "250");
}

TEST_F(MainMenuTest, EventCardsSetTheirThemeWordAndGoThroughTheLoadingScene) {
    struct Case {
        const char* card;
        const char* buttonWord;
        const char* themeWord;
    };
    // The analytics word and the theme word are separate strings and are compared exactly: the
    // cake card reports WeddingcakeEvent with a small c but sets WeddingCake. Each analytics word
    // belongs to one card, so an event left from an earlier case cannot satisfy a later one.
    const Case cases[] = {
        {"Mehndi", "MehndiEvent", "Mehndi"},
        {"WeddingCake", "WeddingcakeEvent", "WeddingCake"},
        {"StageDecor", "StageDecor", "StageDecor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // The previous case ended in the loading scene, so each card starts again from a fresh
        // engine and menu.
        restartEngine();
        openMenu();
        press("Canvas/Events");
        press(std::string("Canvas/EventScreen/") + c.card);
        EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainMenu_Scene", c.buttonWord));
        EXPECT_EQ(GameManager::Instance().themeName, c.themeWord);
        // Unlike Play, a card has no half-second wait, so about six frames must be enough.
        EXPECT_TRUE(runUntilScene(2, 0.1));
    }
}

TEST_F(MainMenuTest, LinkButtonsReportAndOpenTheirConfiguredPage) {
    struct Case {
        const char* button;
        const char* buttonWord;
        const char* url;
    };
    const Case cases[] = {
        {"Rate", "rate_btn", "https://shaadistylist.example/store"},
        {"Privacy", "privacypolicy_btn", "https://shaadistylist.example/privacy"},
        {"MoreGames", "Moregames_btn", "https://shaadistylist.example/developer"},
    };
    // One menu serves all three cases, because a link button leaves the scene as it is; the last
    // check confirms that. The expected pages differ, so a page left from the previous button
    // would not match.
    openMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        press(std::string("Canvas/") + c.button);
        EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainMenu_Scene", c.buttonWord));
        ASSERT_FALSE(platform::openedUrls().empty());
        EXPECT_EQ(platform::openedUrls().back(), c.url);
    }
    EXPECT_EQ(engine().activeSceneIndex(), 1);
}

// The ad test panel is a developer tool: F12 opens it; a button for it shows only with --dev,
// and no hidden spot of the menu opens it (the top-left corner is where players look for back).
TEST_F(MainMenuTest, AdTestPanelOpensOnF12OrTheDeveloperButtonOnly) {
    openMenu();
    platform::SceneObject* panel = engine().findPath("Canvas/AdTestPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ownActive());
    EXPECT_FALSE(engine().findPath("Canvas/DevAdTest")->ownActive());
    // Both points have a small x and a large y because y grows upwards, which puts them in the
    // top-left corner.
    for (platform::Vec2 corner : {platform::Vec2{20, 1900}, platform::Vec2{60, 1860}}) {
        // A raw click is queued rather than sent through press(), which needs a named button. This
        // way whatever lies under the point would receive it. Queued input is handled in the next
        // step.
        engine().input().queue({platform::PointerEvent::Kind::Click, corner});
        engine().step(kFrame);
        EXPECT_FALSE(panel->ownActive());
    }
    engine().input().queueKey("F12");
    engine().step(kFrame);
    EXPECT_TRUE(panel->ownActive());
    press("Canvas/AdTestPanel/Close");
    EXPECT_FALSE(panel->ownActive());

    // This destroys the object that panel points to, so the panel is looked up again by its path
    // below.
    restartEngine(/*developer=*/true);
    openMenu();
    ASSERT_TRUE(engine().findPath("Canvas/DevAdTest")->ownActive());
    press("Canvas/DevAdTest");
    EXPECT_TRUE(engine().findPath("Canvas/AdTestPanel")->ownActive());
}

TEST_F(MainMenuTest, MenuEventsGoStraightToAnalyticsAndOnlyPlayMakesASound) {
    struct Case {
        const char* path;
        const char* buttonWord;
        // The one-shot sounds expected on the effects source.
        int shots;
    };
    const Case cases[] = {
        {"Canvas/Play", "play_btn", 1},
        {"Canvas/Rate", "rate_btn", 0},
        {"Canvas/Privacy", "privacypolicy_btn", 0},
        {"Canvas/MoreGames", "Moregames_btn", 0},
        {"Canvas/Events", "Event_btn", 0},
        {"Canvas/EventScreen/Mehndi", "MehndiEvent", 0},
        {"Canvas/EventScreen/WeddingCake", "WeddingcakeEvent", 0},
        {"Canvas/EventScreen/StageDecor", "StageDecor", 0},
        {"Canvas/EventScreen/Back", "BackEvent_btn", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        restartEngine();
        analytics::resetForTesting();
        // A check that never succeeds: only wrapped events would be held back.
        analytics::setDependencyCheckResult(analytics::DependencyStatus::UnavailableOther,
                                            std::chrono::milliseconds(0));
        // A static flag that restartEngine does not touch, so a success from an earlier test would
        // otherwise carry over. It is cleared before the menu opens.
        FirebaseAnalytics::isReady = false;
        openMenu();
        // Waits for the check to end, so that the assertion below sees its final result and not a
        // check still in progress.
        analytics::waitForDependencyChecksForTesting();
        ASSERT_FALSE(FirebaseAnalytics::isReady);
        // The cards and Back belong to the events panel, so it is opened first. This happens
        // before the counts are taken: for Mehndi, the Event_btn event is already part of handed
        // and only MehndiEvent makes up the one extra.
        if (std::string(c.path).starts_with("Canvas/EventScreen/")) press("Canvas/Events");
        platform::AudioSource* effects = SoundManager::ins->Source_clips.get();
        platform::AudioSource* music = SoundManager::ins->Source_bg.get();
        const int effectShots = effects->oneShotCount();
        const int musicShots = music->oneShotCount();
        const size_t handed = analytics::handedEvents().size();

        press(c.path);
        const auto events = analytics::handedEvents();
        // Exactly one new event, with no frame run since the press, shows that it was neither held
        // back nor sent twice.
        ASSERT_EQ(events.size(), handed + 1);
        EXPECT_EQ(events.back(),
                  (analytics::HandedEvent{"Gameplay", "MainMenu_Scene", c.buttonWord}));
        EXPECT_EQ(effects->oneShotCount(), effectShots + c.shots);
        // The music source is watched as well, so a button sound played through the wrong source
        // would be noticed.
        EXPECT_EQ(music->oneShotCount(), musicShots);
    }
}
