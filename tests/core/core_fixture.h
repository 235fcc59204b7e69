#pragma once
// What the core tests share: a fresh memory preference store, the core components registered,
// a quiet log, and an engine over tests/core/fixtures (scene 0 carries a kept sound manager
// and a DontDestroy object, scene 1 is empty, scene 2 holds the reward-animation objects).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core_components.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"

namespace core_testing {

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerCoreComponents();
        store_ = platform::makeMemoryPreferenceStore();
        platform::setPreferences(store_.get());
        platform::log::setEchoToStderr(false);
        platform::log::clear();
    }
    void TearDown() override {
        platform::setPreferences(nullptr);
        platform::log::setEchoToStderr(true);
    }
    static platform::EngineConfig fixtureConfig() {
        // Beside these tests, so that the engine's own fixture folder stays its own.
        return {std::string(SHAADI_TEST_FIXTURES) + "/../core/fixtures", 7};
    }
    static void steps(platform::Engine& e, int n = 1) {
        for (int i = 0; i < n; ++i) e.step(1.0 / 60);
    }
    // Info lines that are exactly one of the given words, in log order.
    static std::vector<std::string> linesAmong(const std::vector<std::string>& words) {
        std::vector<std::string> out;
        for (const platform::LogLine& line : platform::log::lines()) {
            for (const std::string& w : words) {
                if (line.level == platform::LogLevel::Info && line.text == w) out.push_back(w);
            }
        }
        return out;
    }
    platform::PreferenceStore& store() { return *store_; }

  private:
    std::unique_ptr<platform::PreferenceStore> store_;
};

}  // namespace core_testing
