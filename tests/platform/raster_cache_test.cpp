// The sprite rasters kept on disk between runs, and the music streamed from its file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/data/assets.h"
#include "platform/display/display.h"
#include "platform/display/frame_renderer.h"
#include "platform/display/sprite_cache.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

const fs::path kFixture = fs::path(SHAADI_TEST_FIXTURES) / "render";

class RasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("shaadi-raster-cache-" + std::to_string(getpid()));
        fs::remove_all(root_);
        dir_ = root_;
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = kFixture});
        SceneObject* o = engine_->createObject("Gem");
        o->setLocalScale({2, 2, 1});
        o->addComponent<SpriteRenderer>()->sprite = engine_->assets().sprite("sprites/gem.svg");
        log::clear();
    }
    void TearDown() override { fs::remove_all(root_); }

    // A fresh display (an empty cache in memory) on the same disk cache; draws one frame and
    // returns its picture.
    std::string drawOnce(uint64_t* diskHits = nullptr, uint64_t* made = nullptr) {
        std::string error;
        auto display = Display::create({.width = 270, .height = 480, .headless = true}, &error);
        EXPECT_TRUE(display) << error;
        if (!display) return {};
        display->frameRenderer().sprites().setDiskCache(dir_);
        display->render(*engine_);
        if (diskHits) *diskHits = display->frameRenderer().sprites().diskHits();
        if (made) *made = display->frameRenderer().sprites().rasterisations();
        const fs::path shot = dir_ / "shot.png";
        EXPECT_TRUE(display->saveScreenshot(shot, &error)) << error;
        std::ifstream in(shot, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_ / "rasters", ec))
            files.push_back(e.path());
        return files;
    }

    fs::path root_, dir_;
    std::unique_ptr<Engine> engine_;
};

// Rasters of an older file layout, which nothing reads any more, go when the first new one is
// written into their folder.
TEST_F(RasterCacheTest, ASecondRunLoadsTheRasterItKeptAndDrawsTheSamePicture) {
    dir_ = root_ / "with-older-layouts";
    fs::create_directories(dir_ / "rasters");
    std::ofstream(dir_ / "rasters" / "00000000000000aa-34x34.argb") << "old";
    uint64_t hits = 9, made = 0;
    const std::string first = drawOnce(&hits, &made);
    EXPECT_EQ(hits, 0u);
    EXPECT_EQ(made, 1u);
    ASSERT_EQ(cacheFiles().size(), 1u);
    const std::string second = drawOnce(&hits, &made);
    EXPECT_EQ(hits, 1u);
    EXPECT_EQ(second, first);
}

TEST_F(RasterCacheTest, ADamagedCacheFileIsReportedOnceAndRasterisedAgain) {
    const std::string want = drawOnce();
    ASSERT_EQ(cacheFiles().size(), 1u);
    const fs::path file = cacheFiles()[0];
    const auto size = fs::file_size(file);
    struct Damage {
        const char* what;
        std::function<void()> apply;
    } damages[] = {
        {"cut short", [&] { fs::resize_file(file, size / 2); }},
        {"a flipped pixel byte",
         [&] {
             std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(size - 5));
             f.put('\x5a');
         }},
        {"not a raster at all", [&] { std::ofstream(file, std::ios::trunc) << "<svg>"; }},
        {"empty", [&] { std::ofstream(file, std::ios::trunc); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        drawOnce();  // puts a good file back
        d.apply();
        log::clear();
        uint64_t hits = 9;
        EXPECT_EQ(drawOnce(&hits), want);
        EXPECT_EQ(hits, 0u);
        size_t lines = 0;
        for (const LogLine& l : log::lines())
            lines += l.text.find("raster cache file") != std::string::npos ? 1 : 0;
        EXPECT_EQ(lines, 1u);
        // Rasterised again, and kept again.
        EXPECT_EQ(drawOnce(&hits), want);
        EXPECT_EQ(hits, 1u);
    }
}

TEST(SpriteCacheTest, ASpriteAskedAgainIsFoundAndAnotherAtTheSameAddressIsNotTakenForIt) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    {
        render::SpriteCache cache(renderer);
        cache.setDiskCache({});
        Sprite sprite{"gem", "sprites/gem.svg", kFixture / "sprites/gem.svg", 64, 64};
        auto draw = [&](int side) {
            cache.beginFrame();
            const render::TextureRef* ref = cache.texture(sprite, side, side);
            cache.finishPending();
            return ref ? ref->id : 0;
        };
        const uint64_t gem = draw(20);
        ASSERT_NE(gem, 0u);
        EXPECT_EQ(draw(20), gem) << "the same sprite at the same size";
        EXPECT_NE(draw(30), gem) << "another size is another raster";
        // A new engine may put another sprite where this one was.
        sprite = {"bangle", "sprites/bangle.svg", kFixture / "sprites/bangle.svg", 64, 64};
        const uint64_t bangle = draw(20);
        EXPECT_NE(bangle, 0u);
        EXPECT_NE(bangle, gem);
        EXPECT_EQ(cache.rasterisations(), 3u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(ReadSvgSizeTest, SizesComeFromWidthAndHeightOrTheViewBox) {
    const fs::path dir =
        fs::temp_directory_path() / ("shaadi-svg-size-" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* svg;
        int w, h;  // 0: refused
    } cases[] = {
        {R"(<svg xmlns="x" width="120" height="80">)", 120, 80},
        {R"(<svg width = ' 64.4px' height="32.6">)", 64, 33},
        {R"(<svg stroke-width="3" viewBox="0 0 300,200">)", 300, 200},
        {R"(<svg viewBox="oops" viewBox="0, 0, 10 20">)", 10, 20},
        {R"(<svg width="abc" height="5">)", 0, 0},
        {R"(<svg height="5">)", 0, 0},
        {R"(<svg width="99999" height="5">)", 0, 0},
        {R"(<notsvg width="5" height="5">)", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.svg);
        const fs::path file = dir / "s.svg";
        std::ofstream(file, std::ios::trunc) << c.svg << "</svg>";
        int w = 0, h = 0;
        std::string why;
        const bool ok = readSvgSize(file, w, h, &why);
        EXPECT_EQ(ok, c.w > 0) << why;
        if (ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    fs::remove_all(dir);
}

TEST(PcmStreamTest, AStreamedClipSoundsAsTheDecodedOneAndALoopGoesOnFromTheStart) {
    const fs::path wav = fs::path(SHAADI_ASSETS) / "sounds/bg_loop.wav";
    std::string error;
    auto decoded = decodeWav(wav, &error);
    ASSERT_TRUE(decoded) << error;
    auto stream = PcmStream::open(wav, false, &error);
    ASSERT_TRUE(stream) << error;
    std::vector<float> streamed;
    std::vector<float> buffer(1024 * kMixChannels);
    for (size_t got; (got = stream->read(buffer.data(), 1024)) > 0;)
        streamed.insert(streamed.end(), buffer.begin(), buffer.begin() + got * kMixChannels);
    // The same length to within the converter's padding, and the same sound.
    const size_t frames = decoded->frames();
    ASSERT_NEAR(static_cast<double>(streamed.size() / kMixChannels), static_cast<double>(frames),
                64);
    double error2 = 0, power = 0;
    for (size_t i = 0; i < std::min(streamed.size(), decoded->samples.size()); ++i) {
        const double d = streamed[i] - decoded->samples[i];
        error2 += d * d;
        power += static_cast<double>(decoded->samples[i]) * decoded->samples[i];
    }
    EXPECT_LT(error2, power * 1e-3);

    auto loop = PcmStream::open(wav, true, &error);
    ASSERT_TRUE(loop) << error;
    size_t total = 0;
    while (total < frames * 2 + 5000) {
        const size_t got = loop->read(buffer.data(), 1024);
        ASSERT_EQ(got, 1024u) << "a loop never ends";
        total += got;
    }
    EXPECT_EQ(PcmStream::open(kFixture / "scene.json", false, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace platform
