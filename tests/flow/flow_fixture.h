#pragma once
// What the flow tests share: the game's components registered, a fresh memory preference
// store, a quiet log, an always-filling ad network, and an engine over the real assets with
// the ad layer pumped every frame, as the program does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/game_components.h"
#include "core/firebase_analytics.h"
#include "core/game_manager.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/mobile_ads.h"
#include "platform/services/analytics/analytics.h"
#include "platform/system/browser.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/ui/widgets.h"

namespace flow_testing {

class FlowTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        app::registerGameComponents();
        store_ = platform::makeMemoryPreferenceStore();
        platform::setPreferences(store_.get());
        platform::log::setEchoToStderr(false);
        platform::log::clear();
        platform::analytics::resetForTesting();
        platform::adnet::resetForTesting();
        platform::adnet::setSettings(platform::adnet::instantSettings());
        platform::setBrowserHeadless(true);
        GameManager::Instance().themeName.reset();
        restartEngine();
    }
    void TearDown() override {
        engine_.reset();
        platform::analytics::waitForDependencyChecksForTesting();
        platform::adnet::resetForTesting();
        platform::setPreferences(nullptr);
        platform::log::setEchoToStderr(true);
    }

    // A fresh engine (and so a fresh scene and random generator) for the next case of a table.
    void restartEngine(bool developer = false,
                       const std::filesystem::path& assets = SHAADI_ASSETS) {
        engine_.reset();
        engine_ = std::make_unique<platform::Engine>(platform::EngineConfig{assets, 11, developer});
        engine_->addFrameStartHook([](double now) { platform::adnet::pumpMainThread(now); });
    }
    platform::Engine& engine() { return *engine_; }
    platform::PreferenceStore& store() { return *store_; }

    // Advances game time by at least `seconds` in 60 Hz frames.
    void run(double seconds) {
        const double until = engine_->time() + seconds - 1e-9;
        while (engine_->time() < until) engine_->step(kFrame);
    }
    // Steps until `done` holds or `limit` seconds have passed; true when it held.
    bool runUntil(const std::function<bool()>& done, double limit) {
        const double until = engine_->time() + limit;
        while (!done()) {
            if (engine_->time() >= until) return false;
            engine_->step(kFrame);
        }
        return true;
    }
    bool runUntilScene(int index, double limit = 60) {
        return runUntil([&] { return engine_->activeSceneIndex() == index; }, limit);
    }

    // Builds a scene from text and adds its roots to the loaded scene.
    void adopt(const std::string& sceneText) {
        std::string error;
        auto roots = engine_->sceneLoader().buildFromText(sceneText, "test scene", &error);
        ASSERT_TRUE(roots) << error;
        for (auto& root : *roots) engine_->adoptRoot(std::move(root));
    }

    // Clicks the button at a path the way the input system does.
    void press(const std::string& path) {
        platform::SceneObject* object = engine_->findPath(path);
        ASSERT_NE(object, nullptr) << path;
        auto* button = object->getComponent<platform::Button>();
        ASSERT_NE(button, nullptr) << path;
        engine_->input().press(*button);
    }

    // Scene 0 for its kept ad and sound managers, then `index` as the game reaches it.
    void bootInto(int index) {
        ASSERT_TRUE(engine_->loadSceneNow(0));
        run(0.1);
        ASSERT_TRUE(engine_->loadSceneNow(index));
        engine_->step(kFrame);
    }

    static int countLines(std::string_view text) {
        int n = 0;
        for (const platform::LogLine& line : platform::log::lines()) {
            if (line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

  private:
    std::unique_ptr<platform::PreferenceStore> store_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace flow_testing
