/*
 * Lets a scene component write labelled lifecycle lines to one shared journal, so a test can
 * compare the order of the engine's calls with what it expects. Scene text sets the probe's fields
 * through the field reader, and button actions such as Probe.Tap reach its methods through the
 * component registry. The test base registers the type and empties the journal and log before each
 * test, which has to happen before a scene naming the type is built.
 */
#pragma once
// A small engine fixture for the engine's own tests: a Probe component that records what the
// engine calls on it, and an engine over tests/fixtures/engine.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/field_reader.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/widgets.h"

namespace testing_support {

// One list serves the whole program and outlives each test, so entries stay until someone clears
// them.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> entries;
    return entries;
}

class Probe : public platform::Component {
  public:
    void readFields(platform::FieldReader& f) override {
        f.read("label", label);
        f.read("keep", keep);
        f.read("target", target);
        f.read("numbers", numbers);
        f.read("counts", counts);
        f.read("words", words);
        f.read("sprites", sprites);
    }
    // The flag is consulted only here, so setting it after awake has no effect.
    void awake() override {
        journal().push_back(label + ".awake");
        if (keep) engine().keepAlive(sceneObject());
    }
    void onEnable() override { journal().push_back(label + ".enable"); }
    void start() override { journal().push_back(label + ".start"); }
    // Counts before throwing, so a failing update still shows in the total.
    void update() override {
        ++updates;
        if (throwOnUpdate) throw std::runtime_error("boom");
    }
    void onDisable() override { journal().push_back(label + ".disable"); }
    void onDestroy() override { journal().push_back(label + ".destroy"); }
    // Notes the selection while the action runs; an empty name means nothing was selected.
    void Tap(int value) {
        taps.push_back(value);
        SceneObject* selected = engine().input().currentSelection();
        lastSelection = selected ? selected->name() : "";
    }
    void Ping() { journal().push_back(label + ".ping"); }
    void LoadFirstAsync() { engine().loadSceneAsync(0); }
    void Boom() { throw std::runtime_error("boom"); }

    std::string label = "probe";
    bool keep = false;
    platform::Handle<platform::SceneObject> target;
    // Array fields, for the errors that point into them.
    std::vector<float> numbers;
    std::vector<int> counts;
    std::vector<std::string> words;
    std::vector<const platform::Sprite*> sprites;
    int updates = 0;
    bool throwOnUpdate = false;
    std::vector<int> taps;
    std::string lastSelection;

  private:
    using SceneObject = platform::SceneObject;
};

inline void registerProbe() {
    platform::ComponentRegistry::instance()
        .add<Probe>("Probe")
        .op("Tap", &Probe::Tap)
        .op("Ping", &Probe::Ping)
        .op("LoadFirstAsync", &Probe::LoadFirstAsync)
        .op("Boom", &Probe::Boom);
}

class EngineTest : public ::testing::Test {
  protected:
    // A derived fixture that overrides this must call it before building its scene.
    void SetUp() override {
        registerProbe();
        journal().clear();
        platform::log::setEchoToStderr(false);
        platform::log::clear();
    }
    void TearDown() override { platform::log::setEchoToStderr(true); }
    static platform::EngineConfig fixtureConfig() {
        return {std::string(SHAADI_TEST_FIXTURES) + "/engine", 7};
    }
    // With the default dt, 60 steps make one second of game time.
    static void steps(platform::Engine& e, int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) e.step(dt);
    }
};

}  // namespace testing_support
