// Redrawing only what changed, and drawing straight into the window, must not change a single
// pixel: the game is played through every scene while three displays draw each frame, one with
// both on, one with both off, and a headless one redrawing what changed, and their pictures
// are compared as the scenes animate, switch and take taps.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/game_session.h"
#include "core/game_constants.h"
#include "platform/data/scene_loader.h"
#include "platform/display/display.h"
#include "platform/display/frame_renderer.h"
#include "platform/ui/input.h"
#include "scratch_dir.h"

namespace {
namespace fs = std::filesystem;
using platform::Display;

struct Picture {
    int w = 0, h = 0;
    std::string pixels;
};

Picture read(Display& display, const fs::path& file) {
    Picture p;
    std::string error;
    if (!display.saveScreenshot(file, &error)) {
        ADD_FAILURE() << error;
        return p;
    }
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        ADD_FAILURE() << IMG_GetError();
        return p;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    p.w = s->w;
    p.h = s->h;
    for (int y = 0; y < s->h; ++y)
        p.pixels.append(static_cast<const char*>(s->pixels) + y * s->pitch,
                        static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return p;
}

// The first differing pixel, for the failure message.
std::string firstDifference(const Picture& a, const Picture& b) {
    if (a.w != b.w || a.h != b.h) return "sizes differ";
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        if (std::memcmp(&a.pixels[i], &b.pixels[i], 4) != 0) {
            const size_t px = i / 4;
            return "first at (" + std::to_string(px % static_cast<size_t>(a.w)) + ", " +
                   std::to_string(px / static_cast<size_t>(a.w)) + ")";
        }
    }
    return "";
}

TEST(DrawModesTest, EveryScenesPicturesAreTheSameWithChangeTrackingAndDirectDrawingOnAndOff) {
    const scratch::ScratchDir dir("shaadi-draw-modes");
    app::Options options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.assetsDir = SHAADI_ASSETS;
    std::string error;
    auto session = app::GameSession::start(options, &error);
    ASSERT_TRUE(session) << error;
    platform::Engine& engine = session->engine();

    // The test environment's dummy video driver gives real windows with no screen behind them.
    auto fast = Display::create({.drawChanges = true, .direct = true}, &error);
    ASSERT_TRUE(fast) << error;
    auto plain = Display::create({.drawChanges = false, .direct = false}, &error);
    ASSERT_TRUE(plain) << error;
    auto headless = Display::create({.headless = true, .drawChanges = true}, &error);
    ASSERT_TRUE(headless) << error;
    ASSERT_EQ(fast->rendererName(), "software");

    int frames = 0;
    auto frame = [&] {
        session->stepFixed();
        fast->render(engine);
        plain->render(engine);
        headless->render(engine);
        if (++frames % 7 != 0) return;
        const Picture want = read(*plain, dir / "plain.png");
        const Picture direct = read(*fast, dir / "fast.png");
        const Picture off = read(*headless, dir / "headless.png");
        EXPECT_EQ(firstDifference(want, direct), "")
            << "window, changes only, scene " << engine.activeSceneIndex() << ", frame " << frames;
        EXPECT_EQ(firstDifference(want, off), "")
            << "headless, changes only, scene " << engine.activeSceneIndex() << ", frame "
            << frames;
    };
    // A tap in the middle of the canvas and one low on it: buttons press, popups open.
    auto tap = [&](float x, float y) {
        using Kind = platform::PointerEvent::Kind;
        engine.input().queue({Kind::Down, {x, y}, {}});
        frame();
        engine.input().queue({Kind::Up, {x, y}, {}});
        frame();
    };
    for (int i = 0; i < 20; ++i) frame();
    for (int scene = core::scene::kMainMenu; scene <= core::scene::kStageDecor; ++scene) {
        // The window lays the scene out ahead, as while the loading scene shows, and draws it
        // with what that made; the others make all of it at the switch.
        engine.prepareScene(scene);
        for (int wait = 0; wait < 10000 && engine.sceneLoader().preparedUnbuilt() < 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fast->layOutPrepared(engine);
        const platform::render::SpriteCache& sprites = fast->frameRenderer().sprites();
        EXPECT_GT(sprites.aheadCount(), 0u) << "scene " << scene;
        // The loading scene shows for seconds: what was made ahead is ready by the switch, on a
        // busy machine too, where workers that yield to every other thread may not have begun.
        for (int wait = 0; wait < 20000 && sprites.aheadReady() < sprites.aheadCount(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.loadScene(scene);
        for (int i = 0; i < 24; ++i) frame();
        tap(540, 960);
        for (int i = 0; i < 10; ++i) frame();
        tap(300, 400);
        for (int i = 0; i < 10; ++i) frame();
    }
    EXPECT_LT(fast->framesDrawn(), fast->framesRendered()) << "some frames changed nothing";
    EXPECT_GT(fast->frameRenderer().sprites().takenAhead(), 0u);
    session.reset();
}

}  // namespace
