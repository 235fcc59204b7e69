// The lookbook with 200 kept looks: opening it from the main menu (the scene load, the grid of
// 200 cards and the first frame drawn) and scrolling it, frame by frame, with SDL's software
// renderer at 540x960. The goals: open in under 100 ms, scroll within a 60 Hz frame (16.7 ms),
// since a card's picture is loaded only when the card nears the view, at card size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "core/game_constants.h"
#include "lookbook/look_keeper.h"
#include "lookbook/look_store.h"
#include "lookbook/lookbook_screen.h"
#include "platform/display/display.h"
#include "platform/display/picture.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kLooks = 200;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double percentile(std::vector<double> ms, int p) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() * static_cast<size_t>(p) / 100];
}

// A data folder of 200 looks, each with pictures of its own (drawn once, copied).
fs::path makeLooks() {
    const fs::path dir = fs::temp_directory_path() / "shaadi-lookbook-bench";
    fs::remove_all(dir);
    fs::create_directories(lookbook::looksFolderIn(dir));
    { auto prefs = platform::openPreferenceStore(lookbook::databaseIn(dir)); }
    std::string why;
    auto store =
        lookbook::LookStore::open(lookbook::databaseIn(dir), lookbook::looksFolderIn(dir), &why);
    const fs::path picture = dir / "picture.png", card = dir / "card.png";
    auto full = platform::Picture::create(lookbook::kPictureWidth, lookbook::kPictureHeight, &why);
    full->fill({0.9f, 0.5f, 0.6f, 1});
    full->savePng(picture, &why);
    auto small =
        platform::Picture::create(lookbook::kThumbnailWidth, lookbook::kThumbnailHeight, &why);
    small->drawImageFile(picture, {0, 0, lookbook::kThumbnailWidth, lookbook::kThumbnailHeight},
                         true);
    small->savePng(card, &why);
    const char* screens[] = {"bridal", "wedding", "mehndi", "cake", "stage"};
    for (int i = 0; i < kLooks; ++i) {
        lookbook::LookRecord look;
        look.key = "bench-" + std::to_string(i);
        look.screen = screens[i % 5];
        look.savedAt = 1798000000 + i * 60;
        look.slots = {{"LehengaSlot", "sprites/dressup/worn/lehenga_03.svg", true}};
        if (i % 5 == 0) {
            look.playerScore = 70;
            look.opponentScore = 60;
            look.result = "won";
        }
        look.picture = "look-" + std::to_string(i) + ".png";
        look.thumbnail = "look-" + std::to_string(i) + ".card.png";
        fs::copy_file(picture, store->pathOf(look.picture));
        fs::copy_file(card, store->pathOf(look.thumbnail));
        store->insert(look, &why);
    }
    return dir;
}

struct Gallery {
    fs::path dir = makeLooks();
    platform::Engine engine{platform::EngineConfig{SHAADI_ASSETS, 1, false}};
    std::unique_ptr<platform::Display> display;
    Gallery() {
        app::registerGameComponents();
        lookbook::installLookKeeping(engine, dir);
        std::string why;
        display = platform::Display::create({.width = 540, .height = 960, .headless = true}, &why);
        // The player comes from the main menu, whose frame is drawn by then.
        if (display && engine.loadSceneNow(core::scene::kMainMenu)) {
            engine.step(1 / 60.0);
            display->render(engine);
        }
    }
    ~Gallery() {
        lookbook::stopLookKeeping();
        fs::remove_all(dir);
    }
    // Scene load, the screen's start and the first frame on screen.
    double open() {
        const auto start = Clock::now();
        engine.loadSceneNow(core::scene::kLookbook);
        engine.step(1 / 60.0);
        lastBuildMs = msSince(start);
        display->render(engine);
        return msSince(start);
    }
    double lastBuildMs = 0;
};

void BM_OpenLookbookWith200Looks(benchmark::State& state) {
    platform::log::setEchoToStderr(false);
    Gallery gallery;
    if (!gallery.display) {
        state.SkipWithError("no headless display");
        return;
    }
    std::vector<double> ms;
    double firstBuildMs = -1;
    for (auto _ : state) {
        ms.push_back(gallery.open());
        if (firstBuildMs < 0) firstBuildMs = gallery.lastBuildMs;
    }
    // Of the first open, the scene and its 200 cards (the rest is drawing).
    state.counters["first_build_ms"] = firstBuildMs;
    auto* screen = gallery.engine.findComponent<LookbookScreen>();
    state.counters["cards"] = screen ? static_cast<double>(screen->cardCount()) : 0;
    state.counters["pictures_loaded"] = screen ? static_cast<double>(screen->picturesGiven()) : 0;
    // The first open rasterises the card frame and the backdrop, and loads the fonts.
    state.counters["first_ms"] = ms.empty() ? 0 : ms.front();
    state.counters["median_ms"] = percentile(ms, 50);
    state.counters["p95_ms"] = percentile(ms, 95);
}
BENCHMARK(BM_OpenLookbookWith200Looks)->Unit(benchmark::kMillisecond)->Iterations(20);

// A finger flinging through the grid: 40 canvas units a frame, down to the end and back.
void BM_ScrollLookbookWith200Looks(benchmark::State& state) {
    platform::log::setEchoToStderr(false);
    Gallery gallery;
    if (!gallery.display) {
        state.SkipWithError("no headless display");
        return;
    }
    gallery.open();
    auto* screen = gallery.engine.findComponent<LookbookScreen>();
    platform::ScrollView* grid = screen ? screen->Grid.get() : nullptr;
    if (!grid) {
        state.SkipWithError("no grid");
        return;
    }
    std::vector<double> ms;
    float direction = 1;
    for (auto _ : state) {
        const float before = grid->verticalNormalizedPosition();
        const auto start = Clock::now();
        grid->scrollBy({0, 40 * direction});
        gallery.engine.step(1 / 60.0);
        gallery.display->render(gallery.engine);
        ms.push_back(msSince(start));
        // At an end the grid stops; the finger turns round.
        if (grid->verticalNormalizedPosition() == before) direction = -direction;
    }
    state.counters["median_ms"] = percentile(ms, 50);
    state.counters["p95_ms"] = percentile(ms, 95);
    state.counters["max_ms"] = percentile(ms, 100 - 1);
    state.counters["pictures_loaded"] = static_cast<double>(screen->picturesGiven());
}
BENCHMARK(BM_ScrollLookbookWith200Looks)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
