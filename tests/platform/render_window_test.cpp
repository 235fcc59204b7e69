// The windowed display on SDL's dummy video driver: pointer input through the letterbox into
// canvas coordinates, closing, and the SDL2_mixer audio device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/data/scene_loader.h"
#include "platform/display/display.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/mobile_ads.h"
#include "platform/system/log.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(SHAADI_TEST_FIXTURES) / "render";

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Never a real window: a real pointer's motion would join the events under test.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        adnet::resetForTesting();
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = kFixture});
        std::ifstream in(kFixture / "scene.json");
        std::stringstream text;
        text << in.rdbuf();
        auto roots = engine_->sceneLoader().buildFromText(text.str(), "render fixture");
        ASSERT_TRUE(roots);
        for (auto& root : *roots) engine_->adoptRoot(std::move(root));
    }

    void open(int width, int height) {
        std::string error;
        display_ = Display::create({.width = width, .height = height}, &error);
        ASSERT_TRUE(display_) << error;
        ASSERT_FALSE(display_->headless());
    }

    // The window point over a canvas point, given the picture's place in the window.
    static Vec2 windowPoint(Vec2 canvas, Rect picture) {
        return {picture.x + canvas.x / kCanvasWidth * picture.w,
                picture.y + (kCanvasHeight - canvas.y) / kCanvasHeight * picture.h};
    }

    static void pushButton(Uint32 type, Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Display> display_;
};

TEST_F(WindowTest, ClicksLandOnCanvasWidgetsThroughTheLetterbox) {
    // A wide window: the 9:16 picture sits in the middle with bars on both sides.
    struct Case {
        int w, h;
        Rect picture;
    };
    for (const Case& c : {Case{540, 960, {0, 0, 540, 960}}, Case{800, 600, {231, 0, 338, 600}}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        open(c.w, c.h);
        auto* button = engine_->findPath("UI/Panel/Gem")->getComponent<Button>();
        const Vec2 gem = canvasRectOf(*button->sceneObject()).center();
        const Vec2 at = windowPoint(gem, c.picture);
        const Vec2 canvas = display_->canvasFromWindow(at);
        const float windowPixel = kCanvasHeight / c.picture.h;
        EXPECT_NEAR(canvas.x, gem.x, windowPixel);
        EXPECT_NEAR(canvas.y, gem.y, windowPixel);

        pushButton(SDL_MOUSEBUTTONDOWN, at);
        ASSERT_TRUE(display_->pollEvents(*engine_));
        engine_->step(1 / 60.0);
        EXPECT_EQ(engine_->input().pressedButton(), button);
        display_->render(*engine_);
        pushButton(SDL_MOUSEBUTTONUP, at);
        ASSERT_TRUE(display_->pollEvents(*engine_));
        engine_->step(1 / 60.0);
        EXPECT_EQ(engine_->input().pressedButton(), nullptr);
        EXPECT_EQ(engine_->input().currentSelection(), button->sceneObject());
        engine_->input().setCurrentSelection(nullptr);

        // The window's frame is kept for a screenshot at the window's size.
        display_->render(*engine_);
        const fs::path shot = fs::temp_directory_path() / "render-window-test.png";
        std::string error;
        EXPECT_TRUE(display_->saveScreenshot(shot, &error)) << error;
        EXPECT_TRUE(fs::file_size(shot) > 1000);
        fs::remove(shot);
        display_.reset();
    }
}

// Escape is the scene's (it closes popups and goes back); closing the window ends the loop.
TEST_F(WindowTest, EscapeReachesTheSceneAndClosingEndsTheLoop) {
    open(540, 960);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    EXPECT_TRUE(display_->pollEvents(*engine_));
    engine_->step(1.0 / 60);
    EXPECT_TRUE(engine_->input().keyPressed("Escape"));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(display_->pollEvents(*engine_));
    EXPECT_FALSE(display_->pollEvents(*engine_));
    display_.reset();
}

// F11 switches full screen and back; back from it the window has its old size again.
TEST_F(WindowTest, F11SwitchesFullScreenAndBack) {
    open(540, 960);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    display_->pollEvents(*engine_);
    EXPECT_TRUE(display_->fullscreen());
    SDL_PushEvent(&e);
    display_->pollEvents(*engine_);
    EXPECT_FALSE(display_->fullscreen());
    EXPECT_EQ(display_->windowedWidth(), 540);
    EXPECT_EQ(display_->windowedHeight(), 960);
    display_.reset();
}

// Once nobody touches the game, slight changes are shown every other refresh; input, a jump,
// a change over much of the picture, or vsync off keep every refresh.
TEST_F(WindowTest, SlightChangesOfAQuietScreenAreCalmUntilInputOrABigChange) {
    engine_->findPath("Sparkle")->setActive(false);  // its particles change every frame
    SceneObject* pie = engine_->findPath("UI/Panel/Pie");
    auto* barBack = engine_->findPath("UI/Panel/BarBack")->getComponent<UiImage>();
    auto* title = engine_->findPath("UI/Panel/Title")->getComponent<TextLabel>();
    auto* shown = engine_->findPath("UI/Panel/Scroll/Content/Shown")->getComponent<UiImage>();
    ASSERT_TRUE(pie && barBack && title && shown);
    auto start = [&](DisplayOptions options) {
        std::string error;
        display_ = Display::create(options, &error);
        ASSERT_TRUE(display_) << error;
        display_->pollEvents(*engine_);  // the window's own events
        display_->render(*engine_);      // drawn whole
    };
    // The canvas is twice the window's pixels: 4 units is 2 pixels.
    auto drift = [&](float units) {
        pie->setLocalPosition(pie->localPosition() + Vec3{units, 0, 0});
        EXPECT_TRUE(display_->render(*engine_));
        return display_->lastFrameCalm();
    };

    start({.calmAfterSeconds = 0});
    EXPECT_TRUE(drift(4)) << "a slight drift";
    EXPECT_TRUE(drift(12)) << "the same speed over the two refreshes a calm frame spans";
    EXPECT_FALSE(drift(300)) << "a jump";
    EXPECT_TRUE(drift(4)) << "a slight drift again";
    // Three colour changes in place, together over a tenth of the picture.
    barBack->color = {1, 0, 0, 1};
    title->color = {0, 1, 0, 1};
    shown->color = {0, 0, 1, 1};
    EXPECT_TRUE(display_->render(*engine_));
    EXPECT_FALSE(display_->lastFrameCalm()) << "a change over much of the picture";

    start({.calmAfterSeconds = 2});
    EXPECT_FALSE(drift(4)) << "the window has just opened";
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_TRUE(drift(4)) << "two seconds later";
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&motion);
    display_->pollEvents(*engine_);
    EXPECT_FALSE(drift(4)) << "the pointer moved";

    start({.vsync = false, .calmAfterSeconds = 0});
    EXPECT_FALSE(drift(4)) << "vsync off";
    start({.calmAfterSeconds = -1});
    EXPECT_FALSE(drift(4)) << "calm frames off";
    display_.reset();
}

TEST(SdlAudioTest, NoAudioDeviceIsAClearErrorNotACrash) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(makeSdlAudioDevice(&error), nullptr);
    EXPECT_NE(error.find("No audio device"), std::string::npos) << error;
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlAudioTest, PlaysStopsAndReportsABrokenClipOnce) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    log::clear();
    std::string error;
    std::unique_ptr<AudioDevice> device = makeSdlAudioDevice(&error);
    ASSERT_TRUE(device) << error;
    Assets assets(SHAADI_ASSETS);
    const AudioClip* loop = assets.clip("sounds/bg_loop.wav");
    const AudioClip* click = assets.clip("sounds/click.wav");
    ASSERT_TRUE(loop && click);
    device->play(1, *loop, 0.5f, true);
    device->playOneShot(1, *click, 0.8f);
    device->setVolume(1, 0.2f);
    device->setPaused(true);
    device->play(2, *click, 1, false);
    device->setPaused(false);
    device->stop(1);
    device->stop(3);  // never played

    AudioClip broken{"broken", "sounds/broken.wav", fs::temp_directory_path() / "no-such.wav", 1};
    device->play(4, broken, 1, false);
    device->playOneShot(4, broken, 1);
    int reports = 0;
    for (const LogLine& line : log::lines())
        reports += line.text.find("sounds/broken.wav cannot be played") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace platform
