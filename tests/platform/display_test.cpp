// Headless drawing of a fixture scene: world sprites, widgets, text, fills, clipping,
// particles, the pressed tint and the ad overlay, checked on the saved screenshot.
#include "platform/display/display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/data/scene_loader.h"
#include "platform/display/frame_renderer.h"
#include "platform/display/viewport.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/mobile_ads.h"
#include "platform/system/log.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"
#include "scratch_dir.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(SHAADI_TEST_FIXTURES) / "render";

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool near(const Rgb& o, int tolerance = 10) const {
        return std::abs(r - o.r) <= tolerance && std::abs(g - o.g) <= tolerance &&
               std::abs(b - o.b) <= tolerance;
    }
};

Rgb hex(unsigned v) {
    return {static_cast<int>(v >> 16), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
}

// A screenshot read back from its PNG file.
class Picture {
  public:
    explicit Picture(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return;
        surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    Rgb at(Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // How much of the pixel rectangle has this colour.
    double share(const Rect& r, Rgb colour, int tolerance = 10) const {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
                ++total;
                hits += at(x, y).near(colour, tolerance) ? 1 : 0;
            }
        }
        return total ? static_cast<double>(hits) / total : 0;
    }
    double share(Rgb colour, int tolerance = 10) const {
        return share({0, 0, static_cast<float>(width()), static_cast<float>(height())}, colour,
                     tolerance);
    }
    size_t distinctColours() const {
        std::set<int> seen;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                const Rgb c = at(x, y);
                seen.insert((c.r << 16) | (c.g << 8) | c.b);
            }
        return seen.size();
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        adnet::resetForTesting();
        log::clear();
    }
    void TearDown() override { adnet::resetForTesting(); }

    // Loads the fixture scene from `assets` and draws it after `seconds` of game time.
    void start(const fs::path& assets = kFixture, int width = 540, int height = 960) {
        startWith(readText(kFixture / "scene.json"), assets, width, height);
    }
    void startWith(const std::string& sceneText, const fs::path& assets = kFixture, int width = 540,
                   int height = 960) {
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = assets});
        auto roots = engine_->sceneLoader().buildFromText(sceneText, "render fixture");
        ASSERT_TRUE(roots);
        for (auto& root : *roots) engine_->adoptRoot(std::move(root));
        std::string error;
        display_ = Display::create({.width = width, .height = height, .headless = true}, &error);
        ASSERT_TRUE(display_) << error;
    }

    Picture shoot(const std::string& name) {
        display_->render(*engine_);
        const fs::path file = dir_ / name;
        std::string error;
        EXPECT_TRUE(display_->saveScreenshot(file, &error)) << error;
        return Picture(file);
    }

    Rect pixelsOf(const std::string& path) {
        SceneObject* o = engine_->findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return display_->frameRenderer().viewport().pixelRectFromCanvas(canvasRectOf(*o));
    }

    scratch::ScratchDir scratch_{"render-test"};
    const fs::path dir_ = scratch_.path();
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Display> display_;
};

TEST_F(DisplayTest, DrawsTheFixtureScene) {
    start();
    engine_->step(0.5);
    const Picture picture = shoot("scene.png");
    ASSERT_TRUE(picture.loaded());
    EXPECT_EQ(picture.width(), 540);
    EXPECT_EQ(picture.height(), 960);
    EXPECT_GT(picture.distinctColours(), 20u);

    // The panel fills the bottom of the canvas in its colour.
    EXPECT_GT(picture.share(pixelsOf("UI/Panel"), hex(0x6B1E2E)), 0.4);
    // Half the bar is gold, the rest its dark back.
    const Rect bar = pixelsOf("UI/Panel/Bar");
    EXPECT_NEAR(picture.share(bar, hex(0xE0B040)), 0.5, 0.03);
    EXPECT_NEAR(picture.share(bar, hex(0x2A0A12)), 0.5, 0.03);
    // The title's letters: ivory over maroon, neither filling the box.
    const double ink = picture.share(pixelsOf("UI/Panel/Title"), hex(0xFFF4E0), 30);
    EXPECT_GT(ink, 0.05);
    EXPECT_LT(ink, 0.6);
    // Inactive objects, disabled images and content scrolled out of view draw nothing.
    EXPECT_EQ(picture.share(hex(0x00FF00)), 0);
    EXPECT_EQ(picture.share(hex(0x00FFFF)), 0);
    EXPECT_EQ(picture.share(hex(0x3050C0)), 0);
    EXPECT_GT(picture.share(pixelsOf("UI/Panel/Scroll"), hex(0xE87A90)), 0.95);
    // A quarter pie sweeps clockwise from twelve o'clock: its top-right quadrant only.
    const Rect pie = pixelsOf("UI/Panel/Pie");
    const Rect topRight{pie.x + pie.w / 2 + 2, pie.y + 2, pie.w / 2 - 4, pie.h / 2 - 4};
    const Rect topLeft{pie.x + 2, pie.y + 2, pie.w / 2 - 4, pie.h / 2 - 4};
    EXPECT_GT(picture.share(topRight, hex(0x8030A0)), 0.95);
    EXPECT_EQ(picture.share(topLeft, hex(0x8030A0)), 0);
    // The burst is under way: magenta specks near the emitter.
    EXPECT_GT(picture.share(hex(0xFF00FF), 40), 0.0005);
}

// A burst belongs to its layer: a popup drawn after it covers it, whether the burst plays in
// the world or on the canvas beneath the popup.
TEST_F(DisplayTest, APopupCoversTheBurstsBehindIt) {
    startWith(R"({"name": "bursts", "objects": [
      {"name": "WorldBurst", "position": [0, -2],
       "components": [{"type": "ParticleSystem", "count": 60, "lifetime": 2, "speed": 0.8,
                       "size": 0.2, "color": "#FF00FF", "playOnAwake": true}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "CanvasBurst", "position": [0, 500], "rect": {"size": [10, 10]},
         "components": [{"type": "ParticleSystem", "count": 60, "lifetime": 2, "speed": 0.8,
                         "size": 0.2, "color": "#00FF00", "playOnAwake": true}]},
        {"name": "Popup", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "Image", "color": "#203040"}]}]}]})");
    engine_->step(0.3);
    const Picture covered = shoot("covered.png");
    EXPECT_GT(covered.share(hex(0x203040)), 0.99);
    EXPECT_EQ(covered.share(hex(0xFF00FF), 60), 0);
    EXPECT_EQ(covered.share(hex(0x00FF00), 60), 0);

    // With the popup closed both bursts show.
    engine_->findPath("UI/Popup")->setActive(false);
    engine_->step(0.05);
    const Picture open = shoot("open.png");
    EXPECT_GT(open.share(hex(0xFF00FF), 60), 0.0005);
    EXPECT_GT(open.share(hex(0x00FF00), 60), 0.0005);
}

TEST_F(DisplayTest, WorldSpritesSitUnderTheCamera) {
    start();
    engine_->step(0.1);
    const Picture picture = shoot("world.png");
    const render::Viewport& view = display_->frameRenderer().viewport();
    // 100 px at 100 pixels per unit is one unit; scale 2 makes it two units, 96 px each.
    const Vec2 centre = view.pixelFromWorld({0, 2.5f});
    EXPECT_TRUE(picture.at(centre).near(hex(0xC2185B)));
    EXPECT_TRUE(picture.at(centre + Vec2{-85, 0}).near(hex(0xD9A520)));
    EXPECT_FALSE(picture.at(centre + Vec2{-100, 0}).near(hex(0xD9A520)));
    // The tinted sprite behind (lower sorting order) is covered where the two overlap.
    // Its tint multiplies the sprite's own colours: gold times #404040.
    const Vec2 behind = view.pixelFromWorld({-1.2f, 2.5f});
    EXPECT_TRUE(picture.at(behind + Vec2{-40, 0}).near({54, 41, 8}, 3));
    EXPECT_TRUE(picture.at(behind + Vec2{45, 0}).near(hex(0xD9A520)));
}

TEST_F(DisplayTest, LetterboxesAWideSurfaceWithBars) {
    start(kFixture, 800, 600);
    engine_->step(0.1);
    const Picture picture = shoot("wide.png");
    ASSERT_EQ(picture.width(), 800);
    const Rgb bar{43, 8, 18};
    const render::Viewport& view = display_->frameRenderer().viewport();
    EXPECT_FLOAT_EQ(view.pixels.h, 600);
    EXPECT_TRUE(picture.at(5, 300).near(bar, 2));
    EXPECT_TRUE(picture.at(794, 300).near(bar, 2));
    EXPECT_FALSE(picture.at(400, 580).near(bar, 2));
}

TEST_F(DisplayTest, ThePressedButtonIsTinted) {
    start();
    engine_->step(0.1);
    const Picture before = shoot("before.png");
    const Vec2 centre = pixelsOf("UI/Panel/Gem").center();

    const Vec2 canvasPoint = canvasRectOf(*engine_->findPath("UI/Panel/Gem")).center();
    engine_->input().queue({PointerEvent::Kind::Down, canvasPoint});
    engine_->step(0.1);
    ASSERT_NE(engine_->input().pressedButton(), nullptr);
    const Rgb pressed = shoot("pressed.png").at(centre);
    EXPECT_NEAR(pressed.r, before.at(centre).r * 0.78, 3);
    EXPECT_NEAR(pressed.g, before.at(centre).g * 0.78, 3);
}

TEST_F(DisplayTest, TheAdOverlayCoversTheSceneAndTakesThePointer) {
    start();
    adnet::RequestConfiguration config;
    config.testDeviceIds.push_back(adnet::kTestDeviceId);
    adnet::setRequestConfiguration(config);
    adnet::openAdInspector(nullptr);
    ASSERT_TRUE(adnet::isAdInspectorOpen());
    engine_->step(0.1);
    const Picture picture = shoot("overlay.png");
    // The inspector's dark backdrop lies over everything, the scene faint beneath it.
    EXPECT_EQ(picture.share(hex(0xE0B040)), 0);
    EXPECT_GT(picture.share(hex(0x140A10), 16), 0.5);

    // A press on a scene button reaches the overlay instead; its close button closes it.
    const Vec2 gem = canvasRectOf(*engine_->findPath("UI/Panel/Gem")).center();
    engine_->input().queue({PointerEvent::Kind::Down, gem});
    engine_->step(0.1);
    EXPECT_EQ(engine_->input().pressedButton(), nullptr);
    engine_->input().queue({PointerEvent::Kind::Up, gem});
    const Vec2 close = adnet::closeButtonRect()->center();
    engine_->input().queue({PointerEvent::Kind::Down, close});
    engine_->input().queue({PointerEvent::Kind::Up, close});
    engine_->step(0.1);
    EXPECT_FALSE(adnet::isAdInspectorOpen());
}

TEST_F(DisplayTest, AMissingSpriteFileIsReportedOnceAndDrawsNothing) {
    const fs::path assets = dir_ / "assets";
    fs::copy(kFixture, assets, fs::copy_options::recursive);
    start(assets);
    fs::remove(assets / "sprites" / "gem.svg");
    engine_->step(0.1);
    shoot("first.png");
    engine_->step(0.1);
    const Picture picture = shoot("second.png");
    ASSERT_TRUE(picture.loaded());
    int reports = 0;
    for (const LogLine& line : log::lines())
        reports += line.text.find("sprites/gem.svg cannot be drawn") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(picture.share(hex(0xC2185B)), 0);
    // Everything else still draws.
    EXPECT_NEAR(picture.share(pixelsOf("UI/Panel/Bar"), hex(0xE0B040)), 0.5, 0.03);
}

TEST_F(DisplayTest, TheSameStateGivesTheSamePixels) {
    start();
    engine_->step(0.4);
    display_->render(*engine_);
    ASSERT_TRUE(display_->saveScreenshot(dir_ / "a.png"));
    display_->render(*engine_);
    ASSERT_TRUE(display_->saveScreenshot(dir_ / "b.png"));
    EXPECT_EQ(readText(dir_ / "a.png"), readText(dir_ / "b.png"));
}

TEST_F(DisplayTest, AFrameLaidOutAheadOfItsWindowIsDrawnAsTheSamePicture) {
    // Laid out at the window's size, its rasters and texts are what the window draws: the
    // sprites are gone from the disk by then and no text is rendered again. At another size it
    // goes unused and the window makes its own.
    const fs::path assets = dir_ / "assets";
    fs::copy(kFixture, assets, fs::copy_options::recursive);
    struct Case {
        int width, height;
        bool used;
    };
    for (const Case& c : {Case{540, 960, true}, Case{600, 800, false}}) {
        SCOPED_TRACE(testing::Message() << "laid out at " << c.width << "x" << c.height);
        start(assets);
        shoot("want.png");
        display_.reset();
        auto ahead = Display::layOutAhead(*engine_, {.width = c.width, .height = c.height});
        ASSERT_TRUE(ahead);
        if (c.used) fs::rename(assets / "sprites", dir_ / "away");
        std::string error;
        display_ = Display::create({.width = 540, .height = 960, .headless = true}, &error,
                                   std::move(ahead));
        ASSERT_TRUE(display_) << error;
        shoot("got.png");
        if (c.used) fs::rename(dir_ / "away", assets / "sprites");
        EXPECT_EQ(readText(dir_ / "got.png"), readText(dir_ / "want.png"));
        EXPECT_EQ(display_->frameRenderer().texts().renders() == 0, c.used);
        for (const LogLine& line : log::lines())
            EXPECT_EQ(line.text.find("cannot be drawn"), std::string::npos) << line.text;
    }
    // Full screen takes the desktop's size, not known before the window opens.
    EXPECT_EQ(Display::layOutAhead(*engine_, {.fullscreen = true}), nullptr);
}

TEST_F(DisplayTest, BadRequestsFailWithAReason) {
    std::string error;
    EXPECT_EQ(Display::create({.width = 0, .height = 960, .headless = true}, &error), nullptr);
    EXPECT_FALSE(error.empty());

    start();
    error.clear();
    EXPECT_FALSE(display_->saveScreenshot(dir_ / "none.png", &error));
    EXPECT_NE(error.find("no frame"), std::string::npos);
    display_->render(*engine_);
    EXPECT_FALSE(display_->saveScreenshot("/proc/no/such/dir/x.png", &error));
}

TEST_F(DisplayTest, EachSpriteSizeIsRasterisedOnce) {
    start();
    engine_->step(0.1);
    display_->render(*engine_);
    const render::SpriteCache& cache = display_->frameRenderer().sprites();
    const uint64_t first = cache.rasterisations();
    EXPECT_EQ(first, 3u);  // the stage, the smaller sprite behind it, the button
    display_->render(*engine_);
    EXPECT_EQ(cache.rasterisations(), first);
    // A new size is a new rasterisation; going back to the old one is not.
    SceneObject* stage = engine_->findPath("Stage");
    stage->setLocalScale({3, 3, 1});
    display_->render(*engine_);
    EXPECT_EQ(cache.rasterisations(), first + 1);
    stage->setLocalScale({2, 2, 1});
    display_->render(*engine_);
    EXPECT_EQ(cache.rasterisations(), first + 1);
}

}  // namespace
}  // namespace platform
