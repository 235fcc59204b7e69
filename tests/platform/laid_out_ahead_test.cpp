// A scene read ahead is laid out while the scene before it shows: its rasters are made on
// background workers before the switch, which takes them, and let go when it goes elsewhere.
// An ordinary test, not a threaded one: under ThreadSanitizer, SDL's own guarded surface
// conversion on two workers reads as a race (run by hand with SDL's library suppressed).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine_fixture.h"
#include "platform/data/scene_loader.h"
#include "platform/display/display.h"
#include "platform/display/frame_renderer.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/mobile_ads.h"
#include "platform/system/file_io.h"
#include "platform/system/log.h"
#include "scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(SHAADI_TEST_FIXTURES) / "render";

std::string readText(const fs::path& file) {
    return readWholeFile(file).value_or("");
}

// Scene 0 draws nothing; scene 1 is the fixture's scene with a probe that notes every call of
// its lifecycle. A switch to 1 is read ahead, laid out and rasterised while 0 shows.
class LaidOutAheadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        adnet::resetForTesting();
        log::clear();
        testing_support::registerProbe();
        testing_support::journal().clear();
        assets_ = dir_ / "assets";
        fs::copy(kFixture, assets_, fs::copy_options::recursive);
        fs::create_directories(assets_ / "scenes");
        std::ofstream(assets_ / "scenes/build.json")
            << R"({"scenes": ["empty.json", "next.json"]})";
        std::ofstream(assets_ / "scenes/empty.json") << R"({"objects": []})";
        std::string next = readText(kFixture / "scene.json");
        next.insert(next.find("\"objects\": [") + 12,
                    R"({"name": "Watcher", "components": [{"type": "Probe", "label": "next"}]},)");
        std::ofstream(assets_ / "scenes/next.json") << next;
        restart();
    }
    // A new engine showing scene 0, in a new display.
    void restart() {
        display_.reset();
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = assets_});
        ASSERT_TRUE(engine_->loadSceneNow(0));
        std::string error;
        display_ = Display::create({.width = 540, .height = 960, .headless = true}, &error);
        ASSERT_TRUE(display_) << error;
        display_->render(*engine_);
    }
    render::SpriteCache& sprites() { return display_->frameRenderer().sprites(); }
    // Reads scene 1 ahead and lays it out once read.
    void layOutNext() {
        engine_->prepareScene(1);
        while (engine_->sceneLoader().preparedUnbuilt() < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        display_->layOutPrepared(*engine_);
    }
    void switchTo(int scene) {
        engine_->loadScene(scene);
        engine_->step(1 / 60.0);
        display_->render(*engine_);
    }
    void shoot(const std::string& name) {
        display_->render(*engine_);
        std::string error;
        EXPECT_TRUE(display_->saveScreenshot(dir_ / name, &error)) << error;
    }
    void TearDown() override {
        display_.reset();
        engine_.reset();
        adnet::resetForTesting();
    }
    scratch::ScratchDir scratch_{"shaadi-ahead"};
    const fs::path dir_ = scratch_.path();
    fs::path assets_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Display> display_;
};

TEST_F(LaidOutAheadTest, TheSwitchTakesTheRastersMadeAheadAndMakesNone) {
    layOutNext();
    // Built and laid out without any of the scene's scripts: not awoken, enabled or started,
    // nor destroyed with the engine it was built in.
    EXPECT_TRUE(testing_support::journal().empty());
    const size_t held = sprites().aheadCount();
    EXPECT_EQ(held, 3u);  // the stage and the sprite behind it (one file, two sizes), the button
    EXPECT_GT(sprites().aheadBytes(), 0u);
    // The scene shown meanwhile goes on; its frames take nothing of what is held.
    while (sprites().aheadReady() < held) {
        engine_->step(1 / 60.0);
        display_->render(*engine_);
    }
    EXPECT_EQ(sprites().aheadCount(), held);
    const uint64_t made = sprites().madeForFrames();
    const uint64_t rasterised = sprites().rasterisations();
    switchTo(1);
    EXPECT_EQ(sprites().madeForFrames(), made);
    EXPECT_EQ(sprites().takenAhead(), held);
    // The switch frame's wait is put down to the background workers that made them.
    const render::SpriteCache::Waits& waits = sprites().lastWaits();
    EXPECT_EQ(waits.begun, static_cast<int>(held));
    EXPECT_EQ(waits.held + waits.made, 0);
    EXPECT_EQ(sprites().rasterisations(), rasterised + held);  // each became a texture
    EXPECT_EQ(sprites().aheadCount(), 0u);
    EXPECT_EQ(sprites().aheadBytes(), 0u);
    // The switch itself ran the scene's lifecycle as always (its starts come next frame).
    EXPECT_EQ(testing_support::journal(), (std::vector<std::string>{"next.awake", "next.enable"}));
    // The same picture as the scene drawn without anything made ahead.
    shoot("ahead.png");
    std::string error;
    auto plain = Display::create({.width = 540, .height = 960, .headless = true}, &error);
    ASSERT_TRUE(plain) << error;
    plain->render(*engine_);
    ASSERT_TRUE(plain->saveScreenshot(dir_ / "plain.png"));
    EXPECT_EQ(readText(dir_ / "ahead.png"), readText(dir_ / "plain.png"));
}

TEST_F(LaidOutAheadTest, WhatIsHeldGoesWhenTheSwitchIsToAnotherScene) {
    // Let go whether made by then or not (those not begun are not made at all).
    for (bool madeFirst : {true, false}) {
        SCOPED_TRACE(madeFirst ? "made by the switch" : "switched at once");
        restart();
        layOutNext();
        ASSERT_GT(sprites().aheadCount(), 0u);
        if (madeFirst) {
            while (sprites().aheadReady() < sprites().aheadCount())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const uint64_t made = sprites().madeForFrames();
        switchTo(0);
        display_->render(*engine_);
        EXPECT_EQ(sprites().aheadCount(), 0u);
        EXPECT_EQ(sprites().aheadBytes(), 0u);
        EXPECT_EQ(sprites().takenAhead(), 0u);
        EXPECT_EQ(sprites().madeForFrames(), made);
        EXPECT_TRUE(testing_support::journal().empty());
    }
    // What was read ahead still builds the scene at a later switch to it.
    switchTo(1);
    EXPECT_NE(engine_->findPath("Watcher"), nullptr);
    EXPECT_EQ(testing_support::journal().size(), 2u);
}

}  // namespace
}  // namespace platform
