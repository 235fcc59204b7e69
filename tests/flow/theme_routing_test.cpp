// The loading scene (scene 2): interstitial when the bar is full, then the theme word's scene.
#include "flow/theme_routing.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/game_constants.h"
#include "flow_fixture.h"
#include "platform/services/adnet/mobile_ads.h"
#include "scratch_dir.h"

using flow_testing::FlowTest;

// Compares optional with optional, so one check covers both outcomes: an expected scene matches
// only that number, and nullopt matches only "no route".
TEST(ThemeRouting, WordsMatchExactlyAndInTableOrder) {
    struct Case {
        std::optional<std::string> word;
        std::optional<int> scene;
    };
    // Two words lead to scene 5, so a scene index does not tell which word chose it.
    const Case cases[] = {
        {"selection", 3},
        {"Weddingchallenge", 5},
        {"Bridal", 4},
        {"dresssup", 5},
        {"home", 1},
        {"Mehndi", 6},
        {"WeddingCake", 7},
        {"StageDecor", 8},
        // Near misses route nowhere.
        {"Home", std::nullopt},
        {"HOME", std::nullopt},
        {"home ", std::nullopt},
        {"dressup", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.value_or("<unset>"));
        EXPECT_EQ(flow::sceneForTheme(c.word), c.scene);
    }
}

class LoadingSceneTest : public FlowTest {
  protected:
    // Works only while the loading scene is up, since the path is followed without a null check.
    float fill() {
        return engine()
            .findPath("Canvas/LoadingBar/Fill")
            ->getComponent<platform::UiImage>()
            ->fillAmount();
    }
};

TEST_F(LoadingSceneTest, KnownWordsGoOnThroughAnInterstitialHalfASecondLater) {
    for (auto [word, scene] : {std::pair{"home", 1}, std::pair{"selection", 3}}) {
        SCOPED_TRACE(word);
        // Each word gets a new engine and a reset ad network. Otherwise the interstitial of the
        // first round could still be reported as shown and end the wait of the second at once.
        restartEngine();
        platform::adnet::resetForTesting();
        platform::adnet::setSettings(platform::adnet::instantSettings());
        // Set after the restart and before the boot, so the word is in place however early the
        // scene reads it.
        GameManager::Instance().themeName = word;
        bootInto(2);
        ASSERT_TRUE(runUntil([] { return platform::adnet::shownAdFormat() == "interstitial"; }, 30))
            << "no interstitial was shown when the bar filled";
        const double shownAt = engine().time();
        // Exactly 1, not nearly: the ad may appear only once the bar is full, and the scene must
        // not have changed by then.
        EXPECT_EQ(fill(), 1.0f);
        EXPECT_EQ(engine().activeSceneIndex(), 2);
        ASSERT_TRUE(runUntilScene(scene, 2));
        // Together with the 2 s limit above, this puts the scene change between 0.5 and 2 s after
        // the ad was first seen.
        EXPECT_GE(engine().time() - shownAt, 0.5);
        EXPECT_EQ(*GameManager::Instance().themeName, word) << "routing keeps the theme word";
    }
}

TEST_F(LoadingSceneTest, UnknownOrUnsetWordsLeaveTheLoadingSceneWithAFullBarAndNoLog) {
    for (const std::optional<std::string>& word :
         {std::optional<std::string>("Home"), std::optional<std::string>()}) {
        SCOPED_TRACE(word.value_or("<unset>"));
        restartEngine();
        platform::adnet::resetForTesting();
        platform::adnet::setSettings(platform::adnet::instantSettings());
        GameManager::Instance().themeName = word;
        bootInto(2);
        // Cleared after the boot, so only lines written while the loading scene runs are judged.
        platform::log::clear();
        run(25);
        EXPECT_EQ(engine().activeSceneIndex(), 2);
        EXPECT_EQ(fill(), 1.0f);
        for (const platform::LogLine& line : platform::log::lines()) {
            // Only errors fail the test; lines of other levels may appear.
            EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
        }
    }
}

// A theme word whose scene the build cannot give (the table ends before its index, or names a
// file the assets lack): the loading scene says so once and keeps running, nothing crashes.
TEST_F(LoadingSceneTest, AWordWhoseSceneIsNotBuiltYetLeavesTheLoadingSceneRunning) {
    namespace fs = std::filesystem;
    // A private copy of the assets, because each case overwrites build.json and the shipped one
    // must stay as it is.
    const scratch::ScratchDir scratch("shaadi-unbuilt");
    const fs::path& assets = scratch.path();
    fs::copy(SHAADI_ASSETS, assets, fs::copy_options::recursive);
    const std::string scene = std::to_string(core::scene::kMehndi);
    // The table written below always holds six scenes, indexes 0 to 5. The first case ends it
    // there, so Mehndi's index 6 has no entry; the second fills index 6 with a file that does not
    // exist.
    const struct {
        const char* table;  // build.json from the splash to the dress-up scene, then this
        std::string says;
    } cases[] = {
        {"", "scenes/build.json: /scenes/" + scene + ": no scene has build index " + scene},
        {R"(, "mehndi_unbuilt.json")", "missing asset 'scenes/mehndi_unbuilt.json'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        // The unnamed stream closes at the end of this statement, so the whole table is on disk
        // before the engine restarts and reads it.
        std::ofstream(assets / "scenes/build.json")
            << R"({"scenes": ["splash.json", "main_menu.json", "loading.json", "selection.json",)"
               R"( "match.json", "dressup.json")"
            << c.table << "]}";
        restartEngine(false, assets);
        platform::adnet::resetForTesting();
        platform::adnet::setSettings(platform::adnet::instantSettings());
        GameManager::Instance().themeName = std::string(core::theme::kMehndi);
        bootInto(core::scene::kLoading);
        platform::log::clear();
        ASSERT_TRUE(runUntil([&] { return countLines("could not be loaded") > 0; }, 25));
        EXPECT_EQ(countLines("Scene " + scene + " could not be loaded; staying in scene 2"), 1);
        EXPECT_EQ(countLines(c.says), 1);
        // One more second gives a load that is tried again every frame the chance to show itself
        // as a second line.
        run(1);
        EXPECT_EQ(countLines("could not be loaded"), 1) << "the failure is reported once";
        EXPECT_EQ(engine().activeSceneIndex(), core::scene::kLoading);
        // The scene's own objects must survive the failed load, so the old scene may not be
        // cleared before the new one is known to be good.
        EXPECT_NE(engine().findPath("LoadingManager"), nullptr);
    }
}
