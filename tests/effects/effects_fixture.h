#pragma once
// What the effects tests share: the game's components, a fresh memory preference store, a
// quiet log, and an engine over the real assets stepped in 1/64 s frames, so that every
// half second falls exactly on a frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_components.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "platform/ui/widgets.h"

namespace effects_testing {

class EffectsTest : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 64;

    void SetUp() override {
        app::registerGameComponents();
        store_ = platform::makeMemoryPreferenceStore();
        platform::setPreferences(store_.get());
        platform::log::setEchoToStderr(false);
        platform::log::clear();
        engine_ = std::make_unique<platform::Engine>(
            platform::EngineConfig{std::string(SHAADI_ASSETS), 5});
    }
    void TearDown() override {
        engine_.reset();
        platform::setPreferences(nullptr);
        platform::log::setEchoToStderr(true);
    }
    platform::Engine& engine() { return *engine_; }

    // Builds objects from scene text as roots of the loaded scene; their starts run next frame.
    void adopt(const std::string& objects) {
        std::string error;
        auto roots = engine_->sceneLoader().buildFromText(
            R"({"name": "Test", "objects": [)" + objects + "]}", "test scene", &error);
        ASSERT_TRUE(roots) << error;
        for (auto& root : *roots) engine_->adoptRoot(std::move(root));
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step(kFrame);
    }
    platform::UiImage* image(const std::string& path) {
        platform::SceneObject* object = engine_->findPath(path);
        return object ? object->getComponent<platform::UiImage>() : nullptr;
    }
    static int errorLines() {
        int n = 0;
        for (const platform::LogLine& line : platform::log::lines()) {
            if (line.level == platform::LogLevel::Error) ++n;
        }
        return n;
    }

  private:
    std::unique_ptr<platform::PreferenceStore> store_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace effects_testing
