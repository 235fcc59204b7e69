#pragma once
// What the settings tests share: a fresh memory preference store, the core and settings
// components, a quiet log, the audio unpaused, and an engine over tests/settings/fixtures
// (scene 0 carries a kept sound manager at scene volumes 0.3 / 0.7; scene 1 holds the small
// panel, the sliding switches' knobs, "Bg_SOUND", "Settings_btn" and an object to pop up).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/core_components.h"
#include "core/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/ui/widgets.h"
#include "settings/settings_components.h"

namespace settings_testing {

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerCoreComponents();
        registerSettingsComponents();
        store_ = platform::makeMemoryPreferenceStore();
        platform::setPreferences(store_.get());
        platform::log::setEchoToStderr(false);
        platform::log::clear();
        platform::setAudioPaused(false);
    }
    void TearDown() override {
        platform::setAudioPaused(false);
        platform::setPreferences(nullptr);
        platform::log::setEchoToStderr(true);
    }

    // Starts the game on scene 0, whose sound manager is kept.
    static std::unique_ptr<platform::Engine> startGame() {
        auto engine = std::make_unique<platform::Engine>(
            platform::EngineConfig{std::string(SHAADI_TEST_FIXTURES) + "/../settings/fixtures", 3});
        EXPECT_TRUE(engine->loadSceneNow(0));
        steps(*engine);
        return engine;
    }
    // Opens the panels' scene, as a later screen of the game.
    static void openPanels(platform::Engine& engine) {
        EXPECT_TRUE(engine.loadSceneNow(1));
        steps(engine);
    }
    static std::unique_ptr<platform::Engine> startAtPanels() {
        auto engine = startGame();
        openPanels(*engine);
        return engine;
    }
    static void steps(platform::Engine& e, int n = 1) {
        for (int i = 0; i < n; ++i) e.step(1.0 / 60);
    }
    static platform::AudioSource& background() { return *SoundManager::ins->Source_bg; }
    static platform::AudioSource& effects() { return *SoundManager::ins->Source_clips; }
    // True when the switch button shows on: its own image enabled, child 0's image disabled.
    static bool showsOn(platform::SceneObject& button) {
        const bool own = button.getComponent<platform::UiImage>()->enabled();
        const bool off = button.child(0)->getComponent<platform::UiImage>()->enabled();
        EXPECT_NE(own, off) << "exactly one look of " << button.name() << " shows";
        return own;
    }
    platform::PreferenceStore& store() { return *store_; }

  private:
    std::unique_ptr<platform::PreferenceStore> store_;
};

}  // namespace settings_testing
