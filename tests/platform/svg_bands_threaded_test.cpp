// A big drawing rasterised in bands of rows on several workers, against the same drawing
// rasterised whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

TEST(SvgBandsTest, ABandedRasterIsTheWholeRasterWithNoSeamAndTheSameEveryTime) {
    WorkerPool pool(3);
    const fs::path sprites = fs::path(SHAADI_ASSETS) / "sprites";
    struct Case {
        const char* file;
        int width, height;
    } cases[] = {
        {"backgrounds/bg_match.svg", 540, 960},           // the window's size, four bands
        {"backgrounds/bg_stage_default.svg", 622, 1106},  // a scale with no round rows
        {"backgrounds/bg_dressup.svg", 540, 960},        {"backgrounds/bg_loading.svg", 540, 960},
        {"backgrounds/bg_menu.svg", 301, 535},  // too small for more than one band
        {"backgrounds/bg_splash.svg", 360, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = fileText(sprites / c.file);
        ASSERT_FALSE(text.empty());
        const auto bands = svgBands(text, c.width, c.height);
        const bool shared = long{c.width} * c.height >= 2 * SvgBands::kPixelsPerBand;
        ASSERT_EQ(bands.has_value(), shared);
        if (bands) EXPECT_EQ(bands->tops.back(), c.height);
        Owned whole{rasteriseSvg(text, c.width, c.height, nullptr)};
        Owned banded{rasteriseSvg(text, c.width, c.height, &pool)};
        Owned again{rasteriseSvg(text, c.width, c.height, &pool)};
        ASSERT_TRUE(whole.s && banded.s && again.s);
        ASSERT_EQ(banded.s->w, whole.s->w);
        ASSERT_EQ(banded.s->h, whole.s->h);
        int row = -1;
        // Edges met by a band's first row are stepped from there, not from where they start:
        // a few levels of one channel on a smoothed edge (9 at most in these), where a band
        // that slipped by a row or left one empty differs by far more.
        long differing = 0;
        EXPECT_LE(largestDifference(banded.s, whole.s, &row, &differing), 10)
            << "worst in row " << row << ", " << differing << " pixels differ";
        EXPECT_EQ(largestDifference(banded.s, again.s, &row), 0) << "row " << row;
    }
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
