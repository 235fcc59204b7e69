// Drawing cost with SDL's software renderer at 540x960: 300 SVG-sourced world sprites and 50
// text labels, one frame = engine step + draw. Reports the median and 95th percentile frame
// after warm-up and the peak resident memory.
//
// With --first-frame (needs a display, e.g. Xvfb :99 and DISPLAY=:99) it opens the real window
// instead, prints the wall-clock time (ns since the epoch) at which the first frame was
// presented, then the median of 300 presented frames and the peak memory; a shell that notes
// the time just before starting the program gets the time from process start to first frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace {

using Clock = std::chrono::steady_clock;
const char* const kSprites[] = {"sprites/gem.svg", "sprites/bangle.svg", "sprites/marigold.svg"};

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A grid of 300 sprites over the stage and 50 labels in a column of panels.
void buildScene(platform::Engine& engine) {
    using namespace platform;
    Assets& assets = engine.assets();
    for (int i = 0; i < 300; ++i) {
        SceneObject* o = engine.createObject("Sprite" + std::to_string(i));
        const float x = -2.5f + static_cast<float>(i % 15) * (5.0f / 14);
        const float y = -4.5f + static_cast<float>(i / 15) * (9.0f / 19);
        o->setLocalPosition({x, y, 0});
        o->setLocalScale({0.55f, 0.55f, 1});
        auto* sr = o->addComponent<SpriteRenderer>();
        sr->sprite = assets.sprite(kSprites[i % 3]);
        sr->sortingOrder = i % 4;
    }
    SceneObject* canvas = engine.createObject("UI");
    canvas->addComponent<Canvas>();
    for (int i = 0; i < 50; ++i) {
        SceneObject* o = engine.createObject("Label" + std::to_string(i), canvas);
        auto* rt = o->addComponent<CanvasRect>();
        rt->anchorMin = rt->anchorMax = {0.5f, 0};
        rt->size = {480, 36};
        o->setLocalPosition({static_cast<float>(i % 2 ? 270 : -270), 40 + 37.0f * (i / 2), 0});
        auto* label = o->addComponent<TextLabel>();
        label->text = "Lehenga " + std::to_string(i) + " - 250 coins";
        label->fontSize = 32;
        label->color = {1, 0.95f, 0.85f, 1};
    }
}

struct Frames {
    std::vector<double> ms;
    double median() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[ms.size() / 2];
    }
    double p95() {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[ms.size() * 95 / 100];
    }
};

void BM_SoftwareFrame(benchmark::State& state) {
    platform::Engine engine({.assetsDir = std::string(SHAADI_TEST_FIXTURES) + "/render"});
    buildScene(engine);
    std::string error;
    auto display =
        platform::Display::create({.width = 540, .height = 960, .headless = true}, &error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) {
        engine.step(1 / 60.0);
        display->render(engine);
    }
    Frames frames;
    for (auto _ : state) {
        const auto start = Clock::now();
        engine.step(1 / 60.0);
        display->render(engine);
        frames.ms.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["median_ms"] = frames.median();
    state.counters["p95_ms"] = frames.p95();
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int firstFrame() {
    const long long startedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    platform::Engine engine({.assetsDir = std::string(SHAADI_TEST_FIXTURES) + "/render"});
    buildScene(engine);
    std::string error;
    auto display = platform::Display::create({}, &error);
    if (!display) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    engine.step(1 / 60.0);
    display->render(engine);
    const long long presentedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
    Frames frames;
    for (int i = 0; i < 300 && display->pollEvents(engine); ++i) {
        const auto start = Clock::now();
        engine.step(1 / 60.0);
        display->render(engine);
        frames.ms.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("renderer %s\nmain_entered_ns %lld\nfirst_presented_ns %lld\n",
                display->rendererName().c_str(), startedNs, presentedNs);
    std::printf("windowed_median_ms %.3f\nwindowed_p95_ms %.3f\npeak_rss_mb %.1f\n",
                frames.median(), frames.p95(), peakRssMb());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first-frame") == 0) return firstFrame();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
