// A big drawing rasterised in bands of rows on several workers, against the same drawing
// rasterised whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/display/sprite_cache.h"

namespace platform::render {
namespace {
namespace fs = std::filesystem;

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Owned {
    SDL_Surface* s;
    ~Owned() {
        if (s) SDL_FreeSurface(s);
    }
};

uint32_t pixelAt(const SDL_Surface* s, int x, int y) {
    uint32_t p;
    std::memcpy(
        &p, static_cast<const char*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch + x * 4, 4);
    return p;
}

// The largest difference of one channel between the two pictures, in which row, and how many
// pixels differ at all.
int largestDifference(const SDL_Surface* a, const SDL_Surface* b, int* row,
                      long* differing = nullptr) {
    int most = 0;
    if (differing) *differing = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const uint32_t p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            if (differing && p != q) ++*differing;
            for (int shift = 0; shift < 32; shift += 8) {
                const int d = std::abs(static_cast<int>((p >> shift) & 0xff) -
                                       static_cast<int>((q >> shift) & 0xff));
                if (d > most) {
                    most = d;
                    *row = y;
                }
            }
        }
    return most;
}

// Banded and whole rasters of one drawing at one size: the same size, and no channel of any
// pixel more than a few levels apart.
void expectLikeWhole(WorkerPool& pool, const std::string& text, int width, int height) {
    Owned whole{rasteriseSvg(text, width, height, nullptr)};
    Owned banded{rasteriseSvg(text, width, height, &pool)};
    ASSERT_TRUE(whole.s && banded.s);
    ASSERT_EQ(banded.s->w, whole.s->w);
    ASSERT_EQ(banded.s->h, whole.s->h);
    int row = -1;
    long differing = 0;
    // A band's drawing is moved up by a group, so its points differ from the whole's in the
    // last bits: an edge lying right on one of the five rows the rasteriser samples a pixel
    // at may fall either side of it, one fifth of a pixel's cover (51 levels) on one edge.
    // A band that slipped by a row or left one empty differs by far more.
    EXPECT_LE(largestDifference(banded.s, whole.s, &row, &differing), 255 / 5)
        << "worst in row " << row << ", " << differing << " pixels differ";
}

TEST(SvgBandsTest, EveryDrawingRasterisedInBandsLooksAsRasterisedWhole) {
    WorkerPool pool(3);
    int banded = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(SHAADI_ASSETS) / "sprites")) {
        if (entry.path().extension() != ".svg") continue;
        const std::string text = fileText(entry.path());
        // At the window's width, the size a backdrop is drawn at.
        double w = 0, h = 0;
        if (std::sscanf(text.c_str() + text.find("<svg "),
                        "<svg xmlns=\"%*[^\"]\" width=\"%lf\" height=\"%lf\"", &w, &h) != 2)
            continue;
        const int width = 540, height = static_cast<int>(std::lround(540 * h / w));
        const auto bands = svgBands(text, width, height);
        if (!bands) continue;
        SCOPED_TRACE(entry.path().string());
        ++banded;
        EXPECT_EQ(bands->tops.front(), 0);
        EXPECT_EQ(bands->tops.back(), height);
        expectLikeWhole(pool, text, width, height);
    }
    EXPECT_GT(banded, 0) << "no drawing was banded at all";
}

TEST(SvgBandsTest, ABandedRasterIsTheSameEveryTimeAtAnySize) {
    WorkerPool pool(3);
    const std::string text =
        fileText(fs::path(SHAADI_ASSETS) / "sprites/backgrounds/bg_stage_default.svg");
    // The stage's size in the dress-up scene: a scale that makes no round rows.
    expectLikeWhole(pool, text, 622, 1106);
    Owned first{rasteriseSvg(text, 622, 1106, &pool)};
    Owned again{rasteriseSvg(text, 622, 1106, &pool)};
    ASSERT_TRUE(first.s && again.s);
    int row = -1;
    EXPECT_EQ(largestDifference(first.s, again.s, &row), 0) << "row " << row;
}

TEST(SvgBandsTest, SmallDrawingsAndRootsOfAnotherShapeAreRasterisedWhole) {
    const std::string ours =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1080\" height=\"1920\" "
        "viewBox=\"0 0 1080 1920\"><rect x=\"0\" y=\"0\" width=\"1080\" height=\"1920\" "
        "fill=\"#C04040\"/></svg>";
    EXPECT_TRUE(svgBands(ours, 540, 960));
    EXPECT_FALSE(svgBands(ours, 48, 85)) << "too small to share";
    EXPECT_FALSE(svgBands(ours, 540, 500)) << "the height limits the scale";
    std::string clear = ours;
    clear.replace(clear.find("<rect"), 5, "<circle r=\"4\"/><rect");
    EXPECT_FALSE(svgBands(clear, 540, 960)) << "a figure on clear ground";
    const std::string bride =
        fileText(fs::path(SHAADI_ASSETS) / "sprites/characters/bride_full.svg");
    EXPECT_FALSE(svgBands(bride, 600, 1320));
    std::string framed = ours;
    framed.replace(framed.find("0 0 1080"), 8, "10 0 1080");
    EXPECT_FALSE(svgBands(framed, 540, 960)) << "a view box of its own";
    std::string bare = ours;
    bare.erase(bare.find(" viewBox"), std::string(" viewBox=\"0 0 1080 1920\"").size());
    EXPECT_FALSE(svgBands(bare, 540, 960));
    EXPECT_FALSE(svgBands("not a drawing", 540, 960));
}

}  // namespace
}  // namespace platform::render
