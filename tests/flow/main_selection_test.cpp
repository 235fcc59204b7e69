// The challenge selection (scene 3).
#include "flow/main_selection.h"

#include "core/database.h"
#include "core/sound_manager.h"
#include "flow_fixture.h"
#include "platform/services/analytics/analytics.h"

namespace analytics = platform::analytics;

class MainSelectionTest : public flow_testing::FlowTest {};

TEST_F(MainSelectionTest, WeddingEventWaitsForTheAnalyticsCheckWhileBridalIsSentAtOnce) {
    // The flag is static and may still be set by an earlier test. It and the check's result are
    // both settled before the scene boots.
    FirebaseAnalytics::isReady = false;
    analytics::setDependencyCheckResult(analytics::DependencyStatus::UnavailableMissing,
                                        std::chrono::milliseconds(0));
    bootInto(3);
    analytics::waitForDependencyChecksForTesting();
    // No frame runs between the two presses, so the scene change asked for by the first has not
    // yet taken the second button away.
    press("Canvas/Wedding");
    press("Canvas/Bridal");
    EXPECT_FALSE(analytics::wasEventHanded("Gameplay", "MainSlection_Scene", "wedding_btn"));
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainSlection_Scene", "BridalChallenge_btn"));

    ASSERT_TRUE(runUntilScene(2, 0.1));

    // A later visit whose check succeeds lets the wedding event through.
    analytics::setDependencyCheckResult(analytics::DependencyStatus::Available,
                                        std::chrono::milliseconds(0));
    // Scene 3 is loaded directly this time, because the managers kept from scene 0 are still there
    // after the first visit.
    ASSERT_TRUE(engine().loadSceneNow(3));
    engine().step(kFrame);
    analytics::waitForDependencyChecksForTesting();
    press("Canvas/Wedding");
    EXPECT_TRUE(analytics::wasEventHanded("Gameplay", "MainSlection_Scene", "wedding_btn"));
}

TEST_F(MainSelectionTest, EachChoicePlaysTheSelectSoundSetsItsWordAndGoesThroughLoading) {
    struct Case {
        const char* button;
        const char* themeWord;
        analytics::HandedEvent event;
    };
    const Case cases[] = {
        {"Wedding", "Weddingchallenge", {"Gameplay", "MainSlection_Scene", "wedding_btn"}},
        {"Bridal", "Bridal", {"Gameplay", "MainSlection_Scene", "BridalChallenge_btn"}},
        {"Home", "home", {"home_btn", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        restartEngine();
        analytics::resetForTesting();
        analytics::setDependencyCheckResult(analytics::DependencyStatus::Available,
                                            std::chrono::milliseconds(0));
        // Stored before the scene boots, so that the coin bar already shows 75 when it is read
        // below.
        Database::setCoins(75);
        bootInto(3);
        // The wedding event is held until the check has succeeded. Waiting here makes it go out
        // during the press, in time to be the last event.
        analytics::waitForDependencyChecksForTesting();
        EXPECT_EQ(engine()
                      .findPath("Canvas/CoinBar")
                      ->child(0)
                      ->getComponent<platform::TextLabel>()
                      ->text,
                  "75");
        // Fetched again in each case, since restartEngine has replaced the engine that the
        // previous case's sound manager lived in.
        platform::AudioSource* effects = SoundManager::ins->Source_clips.get();
        const int shots = effects->oneShotCount();

        press(std::string("Canvas/") + c.button);
        EXPECT_EQ(effects->oneShotCount(), shots + 1);
        EXPECT_EQ(effects->lastOneShot(), SoundManager::ins->select_clip);
        EXPECT_EQ(GameManager::Instance().themeName, c.themeWord);
        const auto events = analytics::handedEvents();
        ASSERT_FALSE(events.empty());
        // Only the newest event is compared, so events handed over during booting do not matter.
        EXPECT_EQ(events.back(), c.event);
        // The limit of 0.1 s, about six frames, leaves no room for a delay like the one after Play
        // in the main menu.
        EXPECT_TRUE(runUntilScene(2, 0.1));
    }
}
