// The sprite rasters kept on disk between runs, and the music streamed from its file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/data/assets.h"
#include "platform/display/display.h"
#include "platform/display/frame_renderer.h"
#include "platform/display/sprite_cache.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/system/log.h"
#include "scratch_dir.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

const fs::path kFixture = fs::path(SHAADI_TEST_FIXTURES) / "render";

// A display is made anew for each drawing while the engine and the folder stay, so a raster that
// turns up without being made again can only have come from disk. That is what lets one test play
// two runs of the game.
class RasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A test may point dir_ at a folder below root_, but must do so before its first drawOnce,
        // which hands dir_ to the cache.
        dir_ = root_;
        engine_ = std::make_unique<Engine>(EngineConfig{.assetsDir = kFixture});
        SceneObject* o = engine_->createObject("Gem");
        o->setLocalScale({2, 2, 1});
        o->addComponent<SpriteRenderer>()->sprite = engine_->assets().sprite("sprites/gem.svg");
        // Clears what building the engine logged, so that later counts cover only drawing.
        log::clear();
    }

    // A fresh display (an empty cache in memory) on the same disk cache; draws one frame and
    // returns its picture.
    std::string drawOnce(uint64_t* diskHits = nullptr, uint64_t* made = nullptr) {
        std::string error;
        auto display = Display::create({.width = 270, .height = 480, .headless = true}, &error);
        // EXPECT and an early return, because ASSERT needs a function returning void. A failed
        // display yields an empty string.
        EXPECT_TRUE(display) << error;
        if (!display) return {};
        // Comes before render, since it is the rendering that looks for a raster on disk or makes
        // one.
        display->frameRenderer().sprites().setDiskCache(dir_);
        display->render(*engine_);
        // The counters belong to the display made in this call, so they tell of this one frame and
        // do not add up across calls.
        if (diskHits) *diskHits = display->frameRenderer().sprites().diskHits();
        if (made) *made = display->frameRenderer().sprites().rasterisations();
        // The picture lies beside the rasters folder, not in it, so cacheFiles never counts it.
        // Each call overwrites the last one.
        const fs::path shot = dir_ / "shot.png";
        EXPECT_TRUE(display->saveScreenshot(shot, &error)) << error;
        std::ifstream in(shot, std::ios::binary);
        // The raw PNG bytes are returned, so comparing two results asks for identical files, not
        // merely similar pictures.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<fs::path> cacheFiles() const {
        std::vector<fs::path> files;
        // With an error code, a rasters folder that does not exist gives an empty list instead of
        // an exception. The order of entries is unspecified, so take an element by index only
        // after checking that there is just one.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_ / "rasters", ec))
            files.push_back(e.path());
        return files;
    }

    // Must stay above root_: members are initialised in order of declaration, and root_ is read
    // from this one.
    scratch::ScratchDir scratch_{"shaadi-raster-cache"};
    const fs::path root_ = scratch_.path();
    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

// Rasters of an older file layout, which nothing reads any more, go when the first new one is
// written into their folder.
TEST_F(RasterCacheTest, ASecondRunLoadsTheRasterItKeptAndDrawsTheSamePicture) {
    dir_ = root_ / "with-older-layouts";
    // The folder has to exist first, because an ofstream does not create directories.
    fs::create_directories(dir_ / "rasters");
    std::ofstream(dir_ / "rasters" / "00000000000000aa-34x34.argb") << "old";
    // Starts at 9 so that the check for 0 also proves that drawOnce filled it in.
    uint64_t hits = 9, made = 0;
    const std::string first = drawOnce(&hits, &made);
    EXPECT_EQ(hits, 0u);
    EXPECT_EQ(made, 1u);
    // The planted file and a new raster would make two, so one was removed. The hit in the second
    // run then shows that the file left is the new one.
    ASSERT_EQ(cacheFiles().size(), 1u);
    const std::string second = drawOnce(&hits, &made);
    EXPECT_EQ(hits, 1u);
    EXPECT_EQ(second, first);
}

TEST_F(RasterCacheTest, ADamagedCacheFileIsReportedOnceAndRasterisedAgain) {
    const std::string want = drawOnce();
    ASSERT_EQ(cacheFiles().size(), 1u);
    const fs::path file = cacheFiles()[0];
    // Measured once while the file is whole. The damages below capture it by reference and work
    // out their offsets from it.
    const auto size = fs::file_size(file);
    struct Damage {
        const char* what;
        std::function<void()> apply;
    } damages[] = {
        {"cut short", [&] { fs::resize_file(file, size / 2); }},
        {"a flipped pixel byte",
         [&] {
             // Opening for both reading and writing keeps the contents, where writing alone would
             // empty the file. The length stays the same, so the damage cannot be noticed from the
             // size.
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
        // Cleared after the damage and just before the drawing, so the count below covers that
        // single load.
        log::clear();
        uint64_t hits = 9;
        EXPECT_EQ(drawOnce(&hits), want);
        // A file that was found but rejected must not count as a hit, even though the picture came
        // out right.
        EXPECT_EQ(hits, 0u);
        size_t lines = 0;
        for (const LogLine& l : log::lines())
            lines += l.text.find("raster cache file") != std::string::npos ? 1 : 0;
        // Exactly one: silence about the damage fails as much as repeated reports do.
        EXPECT_EQ(lines, 1u);
        // Rasterised again, and kept again.
        EXPECT_EQ(drawOnce(&hits), want);
        EXPECT_EQ(hits, 1u);
    }
}

TEST(SpriteCacheTest, ASpriteAskedAgainIsFoundAndAnotherAtTheSameAddressIsNotTakenForIt) {
    // A software renderer draws into this plain surface, so the test needs neither a window nor a
    // video driver.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(target);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_TRUE(renderer);
    {
        // The inner braces end the cache's life before the renderer it draws with is destroyed.
        render::SpriteCache cache(renderer);
        cache.setDiskCache({});
        // This one variable is reassigned further down. Its address stays while its contents
        // change, so a cache that told sprites apart by pointer alone would hand back the gem for
        // the bangle.
        Sprite sprite{"gem", "sprites/gem.svg", kFixture / "sprites/gem.svg", 64, 64};
        // Plays one whole frame: the texture is asked for between beginFrame and finishPending,
        // and its id is read only after the pending work is done. A null reference becomes 0,
        // which the checks treat as no texture.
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
        // Gem at 20, gem at 30 and bangle at 20 make three. The repeated gem at 20 adds none.
        EXPECT_EQ(cache.rasterisations(), 3u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST(ReadSvgSizeTest, SizesComeFromWidthAndHeightOrTheViewBox) {
    const scratch::ScratchDir dir("shaadi-svg-size");
    // Fractions round to the nearest pixel, so 64.4 gives 64 and 32.6 gives 33. A viewBox supplies
    // its last two numbers, split by spaces or commas, and one that cannot be read is passed over
    // for the next. The name must match whole: stroke-width="3" is no width.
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
        // The temporary stream closes at the end of the statement, so the full text is on disk
        // before it is read.
        std::ofstream(file, std::ios::trunc) << c.svg << "</svg>";
        int w = 0, h = 0;
        std::string why;
        const bool ok = readSvgSize(file, w, h, &why);
        EXPECT_EQ(ok, c.w > 0) << why;
        if (ok) {
            EXPECT_EQ(w, c.w);
            EXPECT_EQ(h, c.h);
        } else {
            // A refusal has to give its reason.
            EXPECT_FALSE(why.empty());
        }
    }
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
    // read counts frames, not samples, hence the factor kMixChannels. Without looping it returns 0
    // at the end, and the last block may be short.
    for (size_t got; (got = stream->read(buffer.data(), 1024)) > 0;)
        streamed.insert(streamed.end(), buffer.begin(), buffer.begin() + got * kMixChannels);
    // The same length to within the converter's padding, and the same sound.
    const size_t frames = decoded->frames();
    ASSERT_NEAR(static_cast<double>(streamed.size() / kMixChannels), static_cast<double>(frames),
                64);
    double error2 = 0, power = 0;
    // Stops at the shorter of the two, as the lengths may differ by the padding allowed above.
    for (size_t i = 0; i < std::min(streamed.size(), decoded->samples.size()); ++i) {
        const double d = streamed[i] - decoded->samples[i];
        error2 += d * d;
        power += static_cast<double>(decoded->samples[i]) * decoded->samples[i];
    }
    // The squared error stays under a thousandth of the clip's power, which is about 3% in
    // amplitude. The comparison is strict, so a silent clip would fail too.
    EXPECT_LT(error2, power * 1e-3);

    auto loop = PcmStream::open(wav, true, &error);
    ASSERT_TRUE(loop) << error;
    size_t total = 0;
    // More than two full passes, so the reads cross the seam twice. Each must still fill its whole
    // block there.
    while (total < frames * 2 + 5000) {
        const size_t got = loop->read(buffer.data(), 1024);
        ASSERT_EQ(got, 1024u) << "a loop never ends";
        total += got;
    }
    EXPECT_EQ(PcmStream::open(kFixture / "scene.json", false, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// A one-second 441 Hz tone (a whole number of periods, so that a loop of it has no seam),
// written as `bits`-bit PCM with `channels` channels at `rate`, played on and on: the music is
// heard at its own pitch and level in both ears, across the seam too.
TEST(PcmStreamTest, AToneStreamsAtItsPitchAndLevelInEveryFormatAndLoopsWithoutASeam) {
    struct Case {
        int bits, channels, rate;
        double tolerance;  // the format's own rounding, and a little
    };
    // The process id keeps test processes running side by side from writing the same file.
    const fs::path wav =
        fs::temp_directory_path() / ("shaadi-tone-" + std::to_string(getpid()) + ".wav");
    for (const Case c : {Case{16, 1, 22050, 1e-3}, Case{16, 2, 22050, 1e-3},
                         Case{8, 1, 22050, 1e-2}, Case{16, 1, 44100, 1e-3}}) {
        SCOPED_TRACE(std::to_string(c.bits) + "-bit, " + std::to_string(c.channels) +
                     " channel(s), " + std::to_string(c.rate) + " Hz");
        constexpr double kPi = 3.14159265358979323846, kHz = 441, kLevel = 0.5;
        std::vector<char> data;
        // One second holds 441 whole periods: 50 samples each at 22050 Hz, 100 at 44100 Hz.
        for (int i = 0; i < c.rate; ++i) {
            const double v = kLevel * std::sin(2 * kPi * kHz * i / c.rate);
            for (int ch = 0; ch < c.channels; ++ch) {
                // 8-bit WAV samples are unsigned around 128, so 0.25 becomes 159.75, rounded to
                // 160. Wider ones are signed with the low byte first: 0.25 becomes 8192, stored as
                // 00 20.
                if (c.bits == 8) {
                    data.push_back(
                        static_cast<char>(static_cast<uint8_t>(std::lround(128 + v * 127))));
                } else {
                    const auto s = static_cast<int16_t>(std::lround(v * 32767));
                    data.push_back(static_cast<char>(s & 0xff));
                    data.push_back(static_cast<char>((s >> 8) & 0xff));
                }
            }
        }
        {
            // The block closes the file before the stream opens it.
            std::ofstream out(wav, std::ios::binary | std::ios::trunc);
            // Numbers go out in the machine's own byte order, which is the one RIFF wants on a
            // little-endian machine.
            auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
            auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
            const auto bytes = static_cast<uint32_t>(data.size());
            const auto frameBytes = static_cast<uint16_t>(c.channels * c.bits / 8);
            out.write("RIFF", 4);
            // The RIFF size leaves out its own first 8 bytes, so the 44-byte header counts as 36.
            u32(36 + bytes);
            out.write("WAVEfmt ", 8);
            u32(16);
            u16(1);
            u16(static_cast<uint16_t>(c.channels));
            u32(static_cast<uint32_t>(c.rate));
            u32(static_cast<uint32_t>(c.rate) * frameBytes);
            u16(frameBytes);
            u16(static_cast<uint16_t>(c.bits));
            out.write("data", 4);
            u32(bytes);
            out.write(data.data(), bytes);
        }
        std::string error;
        auto stream = PcmStream::open(wav, true, &error);
        ASSERT_TRUE(stream) << error;
        // Two and a half passes, read in pieces of odd sizes.
        std::vector<float> heard;
        std::vector<float> buffer(1024 * kMixChannels);
        // The sizes run 1, 338, 649, 778 and so on. The remainder keeps them below 1024, within
        // the buffer, and lets reads meet the seam at uneven places.
        for (size_t n = 1; heard.size() < 2.5 * kMixRate * kMixChannels; n = (n * 7 + 331) % 1024) {
            ASSERT_EQ(stream->read(buffer.data(), n), n) << "a loop never ends";
            heard.insert(heard.end(), buffer.begin(),
                         buffer.begin() + static_cast<long>(n * kMixChannels));
        }
        double worst = 0;
        // Past the first few frames, which start from silence.
        for (size_t f = 64; f < heard.size() / kMixChannels; ++f) {
            // The phase runs on from frame 0 without restarting at each pass, so a frame lost or
            // doubled at the seam would put everything after it out of step.
            const double want =
                kLevel * std::sin(2 * kPi * kHz * static_cast<double>(f) / kMixRate);
            for (int ch = 0; ch < kMixChannels; ++ch)
                worst = std::max(
                    worst, std::abs(heard[f * kMixChannels + static_cast<size_t>(ch)] - want));
        }
        // Rounding to 8 bits alone can be off by 0.5/127, about 0.004, which is why that format is
        // allowed 1e-2.
        EXPECT_LT(worst, c.tolerance);
    }
    fs::remove(wav);
}

}  // namespace
}  // namespace platform
