// The game's side of the side-by-side bench (bench/side_by_side.py runs it against
// bare_sdl_frame, round by round). Needs a display (Xvfb is enough). Prints one figure a line.
//
//   side_by_side_game --prepare DIR        writes DIR/sprites/sprite0..2.png, the shared sprites
//   side_by_side_game --sprites DIR [N]    200 PNG sprites and 20 labels moving, N frames, in the
//                                          game's engine and renderer: first_frame_s, median_ms,
//                                          p95_ms, rss_mb (as bare_sdl_frame prints them)
//   side_by_side_game --game [ASSETS]      the real game from scene 0: first_frame_s, then every
//                                          scene reached as the game reaches it, the menu from
//                                          the splash, the others through the loading scene with
//                                          its theme word set: switch_worst_ms (the worst frame of
//                                          the three after each switch, the loading scene's own
//                                          included) and per scene switch_ms_<index>, the
//                                          slot-change figures, rss_mb
//   side_by_side_game --game-direct [ASSETS]
//                                          the same scenes switched to directly (loadScene after
//                                          30 frames, nothing read ahead): direct_switch_ms_<I>,
//                                          direct_switch_worst_ms, direct_switch_worst_scene
//   side_by_side_game --build-scene I [N] [ASSETS]
//                                          the objects of scene I built from its file N times
//                                          on fresh engines: build_ms_<I>, the median, and
//                                          build_prepared_ms_<I> once it was read ahead;
//                                          lay_out_ahead_main_ms_<I>: what laying it out ahead
//                                          for a 540x960 picture costs the main thread
//
// first_frame_s runs from SHAADI_BENCH_LAUNCH_NS (CLOCK_MONOTONIC, set by the driver just
// before it starts the program) to the first presented frame.
#include <SDL.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "app/game_session.h"
#include "core/game_constants.h"
#include "core/game_manager.h"
#include "flow/theme_routing.h"
#include "platform/data/scene_loader.h"
#include "platform/display/display.h"
#include "platform/display/frame_renderer.h"
#include "platform/display/sdl_addons.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace {
namespace fs = std::filesystem;

double nowSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double launched() {
    const char* launch = std::getenv("SHAADI_BENCH_LAUNCH_NS");
    return launch ? std::atof(launch) / 1e9 : nowSeconds();
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Frames {
    std::vector<double> ms;
    double at(int percent) {
        std::sort(ms.begin(), ms.end());
        return ms.empty() ? 0 : ms[ms.size() * static_cast<size_t>(percent) / 100];
    }
};

constexpr int kSprites = 200;
constexpr int kLabels = 20;
constexpr int kImages = 3;
constexpr int kSide = 48;

int prepare(const fs::path& dir) {
    const char* svgs[kImages] = {"gem.svg", "bangle.svg", "marigold.svg"};
    fs::create_directories(dir / "sprites");
    for (int i = 0; i < kImages; ++i) {
        const fs::path from = fs::path(SHAADI_TEST_FIXTURES) / "render/sprites" / svgs[i];
        SDL_RWops* rw = SDL_RWFromFile(from.c_str(), "rb");
        SDL_Surface* s = rw ? platform::render::sdlImage().loadSizedSvg(rw, kSide, kSide) : nullptr;
        if (rw) SDL_RWclose(rw);
        const fs::path to = dir / "sprites" / ("sprite" + std::to_string(i) + ".png");
        if (!s || platform::render::sdlImage().savePng(s, to.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s\n", to.c_str());
            return 1;
        }
        SDL_FreeSurface(s);
    }
    return 0;
}

// The same picture as bare_sdl_frame draws, in pixels of the 540x960 window.
struct Scene {
    std::vector<platform::SceneObject*> sprites, labels;

    void build(platform::Engine& engine) {
        using namespace platform;
        for (int i = 0; i < kSprites; ++i) {
            SceneObject* o = engine.createObject("Sprite" + std::to_string(i));
            auto* sr = o->addComponent<SpriteRenderer>();
            sr->sprite =
                engine.assets().sprite("sprites/sprite" + std::to_string(i % kImages) + ".png");
            // 96 pixels a world unit at 540x960; a sprite is 100 of its pixels a unit.
            o->setLocalScale({100.0f / 96, 100.0f / 96, 1});
            sprites.push_back(o);
        }
        SceneObject* canvas = engine.createObject("UI");
        canvas->addComponent<Canvas>();
        for (int j = 0; j < kLabels; ++j) {
            SceneObject* o = engine.createObject("Label" + std::to_string(j), canvas);
            auto* rt = o->addComponent<CanvasRect>();
            rt->anchorMin = rt->anchorMax = {0, 1};
            rt->pivot = {0, 1};
            rt->size = {700, 60};
            auto* label = o->addComponent<TextLabel>();
            label->text = "Lehenga " + std::to_string(j) + " - 250 coins";
            label->fontSize = 48;  // 24 pixels
            label->align = TextLabel::Align::Left;
            label->valign = TextLabel::VAlign::Top;
            label->wrap = false;
            label->color = {1, 0.95f, 0.85f, 1};
            labels.push_back(o);
        }
    }

    void move(int k) {
        for (int i = 0; i < kSprites; ++i) {
            const double phase = k * 0.05 + i;
            const double px = std::lround(20 + (i % 20) * 25 + 10 * std::sin(phase));
            const double py = std::lround(40 + (i / 20) * 90 + 10 * std::cos(phase));
            sprites[static_cast<size_t>(i)]->setLocalPosition(
                {static_cast<float>((px - 270) / 96), static_cast<float>((480 - py) / 96), 0});
        }
        for (int j = 0; j < kLabels; ++j) {
            const double px = std::lround(150 + 40 * std::sin(k * 0.03 + j));
            labels[static_cast<size_t>(j)]->setLocalPosition(
                {static_cast<float>(px * 2), static_cast<float>(-(60 + j * 44) * 2), 0});
        }
    }
};

int spriteFrames(const fs::path& dir, int frames) {
    const double start = launched();
    platform::Engine engine({.assetsDir = dir});
    Scene scene;
    scene.build(engine);
    std::string error;
    auto display = platform::Display::create({.vsync = false}, &error);
    if (!display) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    scene.move(0);
    engine.step(1 / 60.0);
    display->render(engine);
    const double first = nowSeconds() - start;
    Frames f;
    for (int k = 1; k <= frames && display->pollEvents(engine); ++k) {
        const double t0 = nowSeconds();
        scene.move(k);
        engine.step(1 / 60.0);
        display->render(engine);
        f.ms.push_back((nowSeconds() - t0) * 1000);
    }
    std::printf("first_frame_s %.4f\nmedian_ms %.3f\np95_ms %.3f\nrss_mb %.1f\n", first, f.at(50),
                f.at(95), peakRssMb());
    return 0;
}

platform::render::SpriteCache& spritesOf(app::GameSession& session) {
    return session.display()->frameRenderer().sprites();
}

// The worst frame after each switch: of the frame the switch happened in and the two after it.
struct Switches {
    const char* prefix;
    double worst = 0;
    int worstScene = -1;
    // Rasters made for the frames and taken from what was made ahead, before the switch frame.
    uint64_t made = 0, taken = 0;
    void countFrom(app::GameSession& session) {
        made = spritesOf(session).madeForFrames();
        taken = spritesOf(session).takenAhead();
    }
    double frame(app::GameSession& session, double seconds) {
        const auto begun = std::chrono::steady_clock::now();
        const double t0 = nowSeconds();
        session.frame(seconds);
        const double ms = (nowSeconds() - t0) * 1000;
        slow = ms > kSlowMs ? phasesOf(session, begun, ms) : std::string();
        return ms;
    }
    // A frame after a switch over this is printed with where its time went.
    static constexpr double kSlowMs = 50;
    std::string slow;
    // Before the frame was laid out (events, the scene's build, awakes and starts); laying it
    // out (world sprites, canvases with their texts); waiting for its rasters, by where they
    // came from, and making their textures; placing them; after (drawing, presenting, laying
    // out the next scene ahead).
    static std::string phasesOf(app::GameSession& session,
                                std::chrono::steady_clock::time_point begun, double ms) {
        const auto& p = session.display()->frameRenderer().lastPhases();
        const auto& w = spritesOf(session).lastWaits();
        auto between = [](auto from, auto to) {
            return std::chrono::duration<double, std::milli>(to - from).count();
        };
        char line[512];
        std::snprintf(line, sizeof line,
                      "ms=%.1f before_build=%.1f world=%.1f ui=%.1f rasters=%.1f "
                      "(held %.1f/%d begun_ahead %.1f/%d made %.1f/%d from_disk %d upload %.1f) "
                      "resolve=%.1f after_build=%.1f",
                      ms, between(begun, p.begun), p.worldMs, p.uiMs, p.rastersMs, w.heldMs, w.held,
                      w.begunMs, w.begun, w.madeMs, w.made, w.fromDisk, w.uploadMs, p.resolveMs,
                      between(p.ended, std::chrono::steady_clock::now()));
        return line;
    }
    void printSlow(int scene, int frame) {
        if (!slow.empty())
            std::printf("%sslow_switch_frame scene=%d frame=%d %s\n", prefix, scene, frame,
                        slow.c_str());
        slow.clear();
    }
    // `switchMs`: the frame the switch happened in, just run. A scene reached more than once
    // (the loading scene) keeps its worst.
    struct Scene {
        double ms = 0;
        uint64_t made = 0, taken = 0;
    };
    std::map<int, Scene> scenes;
    // The worst frame while the scene before showed; the frame that laid `scene` out ahead;
    // what was held ahead for `scene` when it opened.
    std::map<int, double> shownWorst, layOutMs, heldMb;
    void record(app::GameSession& session, int scene, double switchMs) {
        double sceneWorst = switchMs;
        printSlow(scene, 0);
        for (int i = 0; i < 2; ++i) {
            sceneWorst = std::max(sceneWorst, frame(session, 1 / 60.0));
            printSlow(scene, i + 1);
        }
        Scene& s = scenes[scene];
        s.ms = std::max(s.ms, sceneWorst);
        s.made += spritesOf(session).madeForFrames() - made;
        s.taken += spritesOf(session).takenAhead() - taken;
        if (sceneWorst > worst) {
            worst = sceneWorst;
            worstScene = scene;
        }
    }
    // After `frames` more frames (`paced`: at 60 a second, as a player looks at a screen
    // before tapping), loads `scene` at the end of the next frame.
    void direct(app::GameSession& session, int scene, int frames = 30, bool paced = false) {
        double next = nowSeconds();
        for (int i = 0; i < frames; ++i) {
            session.frame(1 / 60.0);
            next += 1 / 60.0;
            const double wait = next - nowSeconds();
            if (paced && wait > 0) usleep(static_cast<useconds_t>(wait * 1e6));
        }
        session.engine().loadScene(scene);
        countFrom(session);
        record(session, scene, frame(session, 1 / 60.0));
    }
    // Frames paced as a window with vsync paces them, the game's time running kFastForward
    // times faster (the scene before shows for that much less time than in the game), until
    // the game switches to `scene` by itself (false when it does not within `seconds`).
    static constexpr int kFastForward = 4;
    bool arrive(app::GameSession& session, int scene, double seconds) {
        const double period = 1 / 60.0;
        double next = nowSeconds();
        const int from = session.engine().activeSceneIndex();
        for (double t = 0; t < seconds; t += period * kFastForward) {
            countFrom(session);
            const size_t held = spritesOf(session).aheadCount();
            const size_t heldBytes = spritesOf(session).aheadBytes();
            const double ms = frame(session, period * kFastForward);
            if (session.engine().activeSceneIndex() == scene) {
                record(session, scene, ms);
                heldMb[scene] = std::max(heldMb[scene], static_cast<double>(heldBytes) / (1 << 20));
                return true;
            }
            // The frames of the scene before, and the one that laid the next scene out ahead
            // once it was read, the laying out included (the window does it after a frame's
            // drawing: in that frame, or in this call just after it).
            shownWorst[from] = std::max(shownWorst[from], ms);
            const double t0 = nowSeconds();
            session.display()->layOutPrepared(session.engine());
            const double laid = (nowSeconds() - t0) * 1000;
            if (!held && spritesOf(session).aheadCount() && !layOutMs.contains(scene))
                layOutMs[scene] = ms + laid;
            next += period;
            const double wait = next - nowSeconds();
            if (wait > 0) usleep(static_cast<useconds_t>(wait * 1e6));
        }
        std::fprintf(stderr, "scene %d was not reached in %.0f s\n", scene, seconds);
        return false;
    }
    // Per scene also the rasters its switch frames made, and those they took made ahead.
    void print() const {
        for (const auto& [scene, s] : scenes)
            std::printf(
                "%sswitch_ms_%d %.3f\n%srasters_made_%d %llu\n%srasters_taken_ahead_%d %llu\n",
                prefix, scene, s.ms, prefix, scene, static_cast<unsigned long long>(s.made), prefix,
                scene, static_cast<unsigned long long>(s.taken));
        std::printf("%sswitch_worst_ms %.3f\n%sswitch_worst_scene %d\n", prefix, worst, prefix,
                    worstScene);
        for (const auto& [scene, ms] : shownWorst)
            std::printf("%sframe_worst_before_switch_ms_%d %.3f\n", prefix, scene, ms);
        for (const auto& [scene, ms] : layOutMs)
            std::printf("%slay_out_ahead_ms_%d %.3f\n", prefix, scene, ms);
        for (const auto& [scene, mb] : heldMb)
            std::printf("%sheld_ahead_mb_%d %.2f\n", prefix, scene, mb);
    }
};

// The scenes the bench visits through the loading scene, in turn: each is reached by the first
// theme word that routes there.
constexpr int kRoute[] = {core::scene::kSelection,   core::scene::kMatch,
                          core::scene::kDressup,     core::scene::kMehndi,
                          core::scene::kWeddingCake, core::scene::kStageDecor,
                          core::scene::kMainMenu};
std::string themeWordFor(int scene) {
    for (const flow::ThemeRoute& route : flow::kThemeRoutes)
        if (route.scene == scene) return std::string(route.word);
    return "";
}

std::unique_ptr<app::GameSession> startGame(const std::string& assets, fs::path& data) {
    app::Options options;
    options.vsync = false;
    data = fs::temp_directory_path() / ("shaadi-bench-" + std::to_string(getpid()));
    options.dataDir = data;
    if (!assets.empty()) options.assetsDir = assets;
    std::string error;
    auto session = app::GameSession::start(options, &error);
    if (!session) std::fprintf(stderr, "%s\n", error.c_str());
    return session;
}

// The old proxy: every scene switched to straight from the one before, nothing read ahead.
int gameDirect(const std::string& assets) {
    fs::path data;
    auto session = startGame(assets, data);
    if (!session) return 1;
    session->frame(1 / 60.0);
    Switches direct{"direct_"};
    for (int scene : {core::scene::kMainMenu, core::scene::kLoading, core::scene::kSelection,
                      core::scene::kMatch, core::scene::kDressup, core::scene::kMehndi,
                      core::scene::kWeddingCake, core::scene::kStageDecor, core::scene::kMainMenu})
        direct.direct(*session, scene);
    direct.print();
    session.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}

int game(const std::string& assets) {
    const double start = launched();
    fs::path data;
    auto session = startGame(assets, data);
    if (!session) return 1;
    const double started = nowSeconds() - start;
    session->frame(1 / 60.0);
    const double first = nowSeconds() - start;
    std::printf("session_started_s %.4f\nfirst_frame_s %.4f\n", started, first);
    // Every scene in turn, reached as the game reaches it: the splash opens the menu once its
    // bar is full, and the loading scene routes by the theme word a screen left.
    Switches route{""};
    constexpr double kLongestShow = 40;  // game seconds; the splash and loading take about 12
    bool reached = route.arrive(*session, core::scene::kMainMenu, kLongestShow);
    for (int scene : kRoute) {
        if (!reached) break;
        GameManager::Instance().themeName = themeWordFor(scene);
        // A second after the screen opened, its button opens the loading scene.
        route.direct(*session, core::scene::kLoading, 60, true);
        reached = route.arrive(*session, scene, kLongestShow);
    }
    route.print();
    if (!reached) return 1;

    // One slot of the model changes (what it shows re-tinted), against the same change with the
    // whole dress-up scene redrawn.
    session->engine().loadScene(core::scene::kDressup);
    // Settled: its opening animations have run (the item strip rolls in).
    for (int i = 0; i < 360; ++i) session->frame(1 / 60.0);
    platform::SpriteRenderer* slot = nullptr;
    for (const char* name : {"Bg/Character/LipsSlot", "Bg/Character/EyebrowSlot",
                             "Bg/Character/HairSlot", "Bg/Character/SkinSlot"}) {
        platform::SceneObject* o = session->engine().findPath(name);
        auto* sr = o ? o->getComponent<platform::SpriteRenderer>() : nullptr;
        if (sr && sr->sprite) {
            slot = sr;
            std::printf("slot %s\n", name);
            break;
        }
    }
    if (slot) {
        Frames changed, full, step;
        long pixels = 0;
        for (int i = 0; i < 40; ++i) {
            for (bool whole : {false, true}) {
                slot->color.a = slot->color.a == 1.0f ? 0.97f : 1.0f;
                if (whole) session->display()->redrawAll();
                const double t0 = nowSeconds();
                session->display()->pollEvents(session->engine());
                session->engine().step(1 / 60.0);
                const double t1 = nowSeconds();
                session->display()->render(session->engine());
                (whole ? full : changed).ms.push_back((nowSeconds() - t0) * 1000);
                if (!whole) step.ms.push_back((t1 - t0) * 1000);
                if (!whole) pixels = session->display()->lastDrawnPixels();
            }
        }
        std::printf("slot_change_pixels %ld\nstep_ms %.3f\n", pixels, step.at(50));
        std::printf("slot_change_ms %.3f\nfull_redraw_ms %.3f\nslot_vs_full %.3f\n", changed.at(50),
                    full.at(50), changed.at(50) / full.at(50));
        // The same on a headless surface: the drawing alone, without the window system.
        std::string why;
        auto offscreen = platform::Display::create({.headless = true}, &why);
        if (offscreen) {
            offscreen->render(session->engine());
            Frames part, whole;
            for (int i = 0; i < 40; ++i) {
                for (bool all : {false, true}) {
                    slot->color.a = slot->color.a == 1.0f ? 0.97f : 1.0f;
                    if (all) offscreen->redrawAll();
                    const double t0 = nowSeconds();
                    offscreen->render(session->engine());
                    (all ? whole : part).ms.push_back((nowSeconds() - t0) * 1000);
                }
            }
            std::printf(
                "headless_slot_change_ms %.3f\nheadless_full_redraw_ms %.3f\n"
                "headless_slot_vs_full %.3f\n",
                part.at(50), whole.at(50), part.at(50) / whole.at(50));
        }
    }
    std::printf("rss_mb %.1f\n", peakRssMb());
    session.reset();
    std::error_code ec;
    fs::remove_all(data, ec);
    return 0;
}

// Builds one scene's objects from its file, as a switch to it does, on a fresh engine each time
// (nothing of an earlier build cached): build_ms_<index> is the median. Then the same once the
// scene was read ahead, as the loading scene does while its bar fills: build_prepared_ms_<index>
// is what is left for the switch frame.
int buildScene(int index, int times, const std::string& assets) {
    app::registerGameComponents();
    Frames cold, prepared, laidOut;
    for (int i = 0; i < times; ++i) {
        // Built in an engine of its own and laid out, its rasters posted to the background
        // workers: the main thread's share (the rasters are made beside it).
        {
            platform::Engine engine({.assetsDir = assets});
            std::string error;
            auto display = platform::Display::create({.headless = true}, &error);
            if (!display) return 1;
            engine.prepareScene(index);
            usleep(300000);
            const double t0 = nowSeconds();
            display->layOutPrepared(engine);
            laidOut.ms.push_back((nowSeconds() - t0) * 1000);
            if (!display->frameRenderer().sprites().aheadCount()) return 1;
        }
        for (bool ahead : {false, true}) {
            platform::Engine engine({.assetsDir = assets});
            if (ahead) {
                engine.prepareScene(index);
                // Far longer than the reading takes; the loading scene shows for seconds.
                usleep(300000);
            }
            const double t0 = nowSeconds();
            auto roots = engine.sceneLoader().build(index);
            (ahead ? prepared : cold).ms.push_back((nowSeconds() - t0) * 1000);
            if (!roots) return 1;
        }
    }
    std::printf("build_ms_%d %.3f\nbuild_prepared_ms_%d %.3f\nlay_out_ahead_main_ms_%d %.3f\n",
                index, cold.at(50), index, prepared.at(50), index, laidOut.at(50));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--prepare") == 0) return prepare(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "--sprites") == 0)
        return spriteFrames(argv[2], argc > 3 ? std::atoi(argv[3]) : 300);
    if (argc >= 2 && std::strcmp(argv[1], "--game") == 0) return game(argc > 2 ? argv[2] : "");
    if (argc >= 2 && std::strcmp(argv[1], "--game-direct") == 0)
        return gameDirect(argc > 2 ? argv[2] : "");
    if (argc >= 3 && std::strcmp(argv[1], "--build-scene") == 0)
        return buildScene(std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 20,
                          argc > 4 ? argv[4] : "assets");
    std::fprintf(stderr,
                 "usage: side_by_side_game --prepare DIR | --sprites DIR [FRAMES] | --game "
                 "[ASSETS] | --game-direct [ASSETS] | --build-scene INDEX [TIMES] [ASSETS]\n");
    return 2;
}
