// Headless frame cost and scene loading of the engine core.
//   build/release/bench/engine_bench
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"
#include "platform/scene/sequence.h"
#include "platform/system/log.h"
#include "platform/ui/widgets.h"

using namespace platform;

namespace {

// Each of the 990 children gets one, so every step has an update to run per child with almost no
// work in it, and the figure shows the engine's own cost.
class Spinner : public Component {
  public:
    void update() override { ++ticks; }
    int ticks = 0;
};

// Never returns, so a sequence once started stays in the running count. At steps of 1/60 s the
// 0.05 s wait lets it move its object about every third frame.
Sequence pulse(SceneObject* o) {
    for (;;) {
        co_await wait(0.05);
        o->setLocalPosition(o->localPosition() + Vec3{0.01f, 0, 0});
    }
}

EngineConfig benchConfig() {
    return {std::string(SHAADI_TEST_FIXTURES) + "/engine", 1};
}

// A scene of 1,000 objects (10 parents of 99 children each) with 100 timed sequences and 100
// tweens running.
void BM_HeadlessFrame(benchmark::State& state) {
    log::setEchoToStderr(false);
    Engine engine(benchConfig());
    std::vector<SceneObject*> objects;
    for (int p = 0; p < 10; ++p) {
        SceneObject* parent = engine.createObject("Parent " + std::to_string(p));
        objects.push_back(parent);
        for (int c = 0; c < 99; ++c) {
            SceneObject* child = engine.createObject("Child " + std::to_string(c), parent);
            child->addComponent<Spinner>();
            objects.push_back(child);
        }
    }
    // Parent p sits at index 100p with its children right after it. i * 10 + 1 gives 1, 11, ...
    // 991, which is never a multiple of 100, so each pick is a child and has a Spinner.
    for (int i = 0; i < 100; ++i) {
        Spinner* s = objects[i * 10 + 1]->getComponent<Spinner>();
        s->startSequence(pulse(objects[i * 10 + 1]));
    }
    int frame = 0;
    for (auto _ : state) {
        // Keep 100 tweens alive: restart each one as it ends.
        if (engine.tweens().count() < 100) {
            // With 97 tweens alive, i runs from 97 to 99. The + 2 picks other children than the
            // sequences' + 1, so a tween and a pulse never move the same object.
            for (int i = static_cast<int>(engine.tweens().count()); i < 100; ++i) {
                engine.tweens().moveLocal(*objects[i * 10 + 2], {float(frame % 7), 1, 0}, 0.5f);
            }
        }
        engine.step(1.0 / 60);
        ++frame;
    }
    state.counters["sequences"] = static_cast<double>(engine.sequences().runningCount());
    state.counters["tweens"] = static_cast<double>(engine.tweens().count());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

std::string thousandObjectScene() {
    nlohmann::json objects = nlohmann::json::array();
    for (int p = 0; p < 20; ++p) {
        nlohmann::json children = nlohmann::json::array();
        for (int c = 0; c < 49; ++c) {
            // nlohmann turns a braced list into an object when every element is a pair starting
            // with a string; otherwise it becomes an array, as position, size and the components
            // list do.
            children.push_back({{"name", "Item " + std::to_string(c)},
                                {"position", {c, 0, 0}},
                                {"rect", {{"size", {200, 100}}}},
                                {"components",
                                 {{{"type", "Image"}, {"sprite", "sprites/box.svg"}},
                                  {{"type", "Text"}, {"text", "label"}}}}});
        }
        objects.push_back({{"name", "Group " + std::to_string(p)}, {"children", children}});
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

void BM_LoadThousandObjectScene(benchmark::State& state) {
    log::setEchoToStderr(false);
    Engine engine(benchConfig());
    // Made before the loop so that writing the JSON is not timed; parsing it is, as is destroying
    // roots at the end of each pass.
    const std::string text = thousandObjectScene();
    for (auto _ : state) {
        auto roots = engine.sceneLoader().buildFromText(text, "bench.json");
        benchmark::DoNotOptimize(roots);
    }
}
BENCHMARK(BM_LoadThousandObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
