// Offscreen pictures the game keeps: their PNG files and sprites drawn many at once.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/data/assets.h"
#include "platform/display/picture.h"
#include "platform/display/png_file.h"
#include "platform/display/shapes.h"
#include "scratch_dir.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// Gives each test a scratch directory for its files. The order of the members matters: dir_ is
// initialised from scratch_, so scratch_ must be declared first.
class PictureTest : public ::testing::Test {
  protected:
    // A file that can't be opened gives an empty string, and two of those compare equal, so the
    // tests assert that a write succeeded before they compare bytes.
    static std::string bytesOf(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    scratch::ScratchDir scratch_{"shaadi-picture"};
    const fs::path dir_ = scratch_.path();
};

TEST_F(PictureTest, APngFileHoldsEveryPixelAndItsAlpha) {
    // Odd sizes and a pitch wider than the row; clear, translucent and opaque pixels. A big
    // picture is deflated in bands laid end to end: every band and each seam between two
    // must come back.
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{37, 23}, Size{1, 1}, Size{541, 700}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(s);
        for (int y = 0; y < s->h; ++y) {
            // Rows are found by pitch in bytes, not by width, since SDL may pad each row.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) {
                // Every third pixel along a row is clear, and the rest are translucent at odd x
                // and opaque at even x. In row 0, x = 0 gives 0, x = 1 gives 7 % 3 = 1 and so
                // 0x80, and x = 2 gives 14 % 3 = 2 and so 0xff.
                const uint32_t a = (x * 7 + y * 11) % 3 == 0 ? 0 : (x % 2 ? 0x80 : 0xff);
                // Green and blue repeat every 256 rows. Adding y / 256 to red makes row 256 differ
                // in colour from row 0, so rows swapped over that distance are noticed. Clear
                // pixels get colour too, and it must survive the round trip.
                row[x] = (a << 24) | (static_cast<uint32_t>(x * 6 + y / 256) % 256 << 16) |
                         (static_cast<uint32_t>(y * 9) % 256 << 8) |
                         static_cast<uint32_t>((x + y) * 3) % 256;
            }
        }
        const fs::path file = dir_ / "pixels.png";
        std::string error;
        ASSERT_TRUE(render::writePng(s, file, &error)) << error;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        // The loader picks its own pixel layout, so the picture is brought back to the source's
        // layout before the bytes are compared.
        SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->w, s->w);
        ASSERT_EQ(back->h, s->h);
        // Counting rows gives one number on failure instead of a message for each row. Only w * 4
        // bytes of a row are compared, because the padding is not part of the picture and the two
        // pitches may differ.
        int wrongRows = 0;
        for (int y = 0; y < s->h; ++y)
            wrongRows += std::memcmp(static_cast<char*>(s->pixels) + y * s->pitch,
                                     static_cast<char*>(back->pixels) + y * back->pitch,
                                     static_cast<size_t>(s->w) * 4) != 0;
        EXPECT_EQ(wrongRows, 0);
        SDL_FreeSurface(back);
        // The same picture makes the same file.
        const std::string first = bytesOf(file);
        // This write goes over the existing file, so it also shows that nothing of the earlier
        // contents is left behind or added to.
        ASSERT_TRUE(render::writePng(s, file, &error)) << error;
        EXPECT_EQ(bytesOf(file), first);
        SDL_FreeSurface(s);
    }

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    // Nowhere to write: said, naming the file; a surface of another layout is refused.
    EXPECT_FALSE(render::writePng(s, dir_ / "missing" / "x.png", &error));
    EXPECT_NE(error.find("missing/x.png"), std::string::npos) << error;
    // Three bytes a pixel and no alpha, unlike the 32-bit ARGB surfaces written above.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
    EXPECT_FALSE(render::writePng(rgb, dir_ / "rgb.png", &error));
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
}

TEST_F(PictureTest, ManySpritesDrawnTogetherLookAsDrawnOneByOne) {
    // More sprites than the cache rasterises in one go, each at a size of its own.
    Assets assets(fs::path(SHAADI_TEST_FIXTURES) / "render");
    const char* files[] = {"sprites/gem.svg", "sprites/bangle.svg", "sprites/marigold.svg"};
    std::vector<Picture::SpriteDraw> draws;
    // The sides run from 20 to 59, so no two sprites can share a raster. The grid step is 30 by
    // 40, so the larger sprites overlap their neighbours and the drawing order shows. The last
    // one, at x = 210 with side 59, reaches 269 and crosses the right edge of the 260-wide
    // picture.
    for (int i = 0; i < 40; ++i) {
        const Sprite* sprite = assets.sprite(files[i % 3]);
        ASSERT_TRUE(sprite);
        const float side = 20.0f + static_cast<float>(i);
        // Green falls from 1 to about 0.51 over the list and every second sprite is flipped, so a
        // tint or flip given to the wrong sprite changes the result.
        draws.push_back(
            {sprite,
             {static_cast<float>(i % 8) * 30, static_cast<float>(i / 8) * 40, side, side},
             {1, 1 - static_cast<float>(i) / 80, 1, 0.9f},
             i % 2 == 1});
    }
    std::string error;
    auto together = Picture::create(260, 220, &error);
    auto oneByOne = Picture::create(260, 220, &error);
    ASSERT_TRUE(together && oneByOne) << error;
    // Both pictures start from the same opaque white, so any difference must come from the
    // sprites.
    together->fill({1, 1, 1, 1});
    oneByOne->fill({1, 1, 1, 1});
    together->drawSprites(draws);
    for (const Picture::SpriteDraw& d : draws)
        oneByOne->drawSprite(*d.sprite, d.pixels, d.tint, d.flipX);
    ASSERT_TRUE(together->savePng(dir_ / "together.png", &error)) << error;
    ASSERT_TRUE(oneByOne->savePng(dir_ / "one.png", &error)) << error;
    // Comparing files is enough to compare pictures, because the same pixels make the same file,
    // as the PNG test above checks.
    EXPECT_EQ(bytesOf(dir_ / "together.png"), bytesOf(dir_ / "one.png"));
}

TEST_F(PictureTest, SpritesBlittedWithoutATextureLookAsDrawnThroughOne) {
    // The reference: SDL's own software renderer copying textures of the same rasters. A tall
    // picture is blitted in bands of rows on several threads: there the sprites lie across the
    // seams between bands and over the picture's edges.
    Assets assets(fs::path(SHAADI_TEST_FIXTURES) / "render");
    const Sprite* marigold = assets.sprite("sprites/marigold.svg");
    const Sprite* gem = assets.sprite("sprites/gem.svg");
    const Sprite* bangle = assets.sprite("sprites/bangle.svg");
    // One scene to draw both ways. The positions and sizes are whole numbers, so turning them into
    // an SDL_Rect below loses nothing.
    struct Case {
        const char* what;
        int w, h;
        std::vector<Picture::SpriteDraw> draws;
    };
    // In the tall case one marigold starts at x = -30, the last gem ends at 164 in a picture 140
    // wide, and the last marigold ends at 640 in one 600 high. That clips sprites on the left,
    // right and bottom.
    const std::vector<Case> cases = {
        {"small",
         140,
         110,
         {
             {marigold, {10, 12, 90, 90}, {1, 1, 1, 1}, false},
             {gem, {40, 30, 64, 64}, {1, 0.6f, 0.8f, 0.7f}, false},
             {bangle, {70, 5, 50, 80}, {0.9f, 1, 1, 1}, true},
         }},
        {"tall, in bands",
         140,
         600,
         {
             {marigold, {10, 100, 90, 90}, {1, 1, 1, 1}, false},
             {gem, {40, 120, 64, 64}, {1, 0.6f, 0.8f, 0.7f}, false},
             {marigold, {-30, 260, 90, 90}, {1, 1, 1, 0.5f}, false},
             {bangle, {70, 280, 50, 80}, {0.9f, 1, 1, 1}, true},
             {gem, {100, 420, 64, 64}, {1, 1, 1, 1}, false},
             {marigold, {30, 550, 90, 90}, {0.8f, 0.9f, 1, 1}, false},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto picture = Picture::create(c.w, c.h, &error);
        ASSERT_TRUE(picture) << error;
        picture->fill({0.2f, 0.3f, 0.4f, 1});
        picture->drawSprites(c.draws);
        ASSERT_TRUE(picture->savePng(dir_ / "blitted.png", &error)) << error;

        SDL_Surface* expected =
            SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(expected);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected);
        ASSERT_TRUE(renderer);
        // The same conversion is used for the background and the tints, so the reference gets
        // ready-made 8-bit colours and the comparison is about blending.
        const SDL_Color back = render::toSdlColor({0.2f, 0.3f, 0.4f, 1});
        // The background is written straight into the surface before the renderer draws anything,
        // so the sprites blend over it.
        SDL_FillRect(expected, nullptr, SDL_MapRGBA(expected->format, back.r, back.g, back.b, 255));
        for (const Picture::SpriteDraw& d : c.draws) {
            ASSERT_TRUE(d.sprite);
            const SDL_Rect dst{static_cast<int>(d.pixels.x), static_cast<int>(d.pixels.y),
                               static_cast<int>(d.pixels.w), static_cast<int>(d.pixels.h)};
            SDL_RWops* rw = SDL_RWFromFile(d.sprite->file.c_str(), "rb");
            // The SVG is rasterised at exactly the target size, so the copy below is one to one
            // and no scaling filter enters the comparison.
            SDL_Surface* raster = IMG_LoadSizedSVG_RW(rw, dst.w, dst.h);
            SDL_RWclose(rw);
            ASSERT_TRUE(raster) << IMG_GetError();
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(raster);
            SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, argb);
            SDL_FreeSurface(argb);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // The tint is split in two, as SDL takes colour and alpha through separate calls: the
            // colour multiplies the raster's channels and the alpha scales its opacity.
            const SDL_Color tint = render::toSdlColor(d.tint);
            SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
            SDL_SetTextureAlphaMod(texture, tint.a);
            // The angle is 0, so this call is used only for its mirroring, which SDL_RenderCopy
            // doesn't offer.
            SDL_RenderCopyEx(renderer, texture, nullptr, &dst, 0, nullptr,
                             d.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            SDL_DestroyTexture(texture);
        }
        // SDL may hold drawing commands back in a batch. Without the flush the surface could be
        // read before the sprites reach it.
        SDL_RenderFlush(renderer);

        SDL_Surface* loaded = IMG_Load((dir_ / "blitted.png").c_str());
        ASSERT_TRUE(loaded) << IMG_GetError();
        SDL_Surface* got = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_TRUE(got);
        // Pixels are compared whole, alpha included, and none may differ even by one step in a
        // channel.
        int differing = 0;
        for (int y = 0; y < got->h; ++y)
            for (int x = 0; x < got->w; ++x)
                differing +=
                    reinterpret_cast<const uint32_t*>(static_cast<const char*>(got->pixels) +
                                                      y * got->pitch)[x] !=
                    reinterpret_cast<const uint32_t*>(static_cast<const char*>(expected->pixels) +
                                                      y * expected->pitch)[x];
        EXPECT_EQ(differing, 0);
        SDL_FreeSurface(got);
        // The renderer draws into the surface, so it goes first and the surface after it.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(expected);
    }
}

TEST_F(PictureTest, APictureScaledIntoAnotherLooksAsSdlScalesItsTexture) {
    // The reference: SDL's software renderer copying a texture of the picture with linear
    // scaling, blended over what the other picture held. The picture has translucent pixels,
    // so the blend shows; the card's own case (a whole picture down to the card), a fit with
    // bars, and a scale up of the middle.
    Assets assets(fs::path(SHAADI_TEST_FIXTURES) / "render");
    const Sprite* marigold = assets.sprite("sprites/marigold.svg");
    const Sprite* gem = assets.sprite("sprites/gem.svg");
    ASSERT_TRUE(marigold && gem);
    // The box and cover flag are what drawPicture() gets; src and dst are the same request worked
    // out by hand for SDL.
    struct Case {
        const char* what;
        int fromW, fromH, toW, toH;
        Rect box;
        bool cover;
        SDL_Rect src, dst;  // what the renderer is asked to copy
    };
    // Fit takes the smaller scale: 200x100 into a 100x100 box gives 0.5, so 100x50, with bars of
    // 25 that put the top at 10 + 25 = 35. Cover takes the larger: 60x40 into 90x90 gives 2.25, so
    // only 90 / 2.25 = 40 columns show, starting at (60 - 40) / 2 = 10. The card needs no
    // cropping, as 540 / 288 and 960 / 512 are both 1.875.
    const Case cases[] = {
        {"the card",
         540,
         960,
         288,
         512,
         {0, 0, 288, 512},
         true,
         {0, 0, 540, 960},
         {0, 0, 288, 512}},
        {"fit", 200, 100, 120, 120, {10, 10, 100, 100}, false, {0, 0, 200, 100}, {10, 35, 100, 50}},
        {"cover, up", 60, 40, 90, 90, {0, 0, 90, 90}, true, {10, 0, 40, 40}, {0, 0, 90, 90}},
    };
    // Returns null if the file can't be loaded, which the caller asserts on; SDL_FreeSurface
    // accepts null. The caller frees the surface it gets.
    auto loadArgb = [](const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        SDL_Surface* argb =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        SDL_FreeSurface(loaded);
        return argb;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto from = Picture::create(c.fromW, c.fromH, &error);
        auto to = Picture::create(c.toW, c.toH, &error);
        ASSERT_TRUE(from && to) << error;
        from->fill({0.2f, 0.5f, 0.7f, 0.6f});
        // The shorter side keeps the marigold inside the picture in every case. For 200x100 it is
        // 100 wide, which leaves the right half as bare translucent fill.
        const float side = static_cast<float>(std::min(c.fromW, c.fromH));
        from->drawSprites(
            {{marigold, {0, 0, side, side}, {1, 1, 1, 1}, false},
             {gem, {side / 3, side / 4, side / 2, side / 2}, {1, 0.7f, 1, 0.8f}, false}});
        to->fill({1, 0.96f, 0.9f, 1});
        ASSERT_TRUE(from->savePng(dir_ / "from.png", &error)) << error;
        // This has to be saved before drawPicture() changes the picture, since the reference is
        // drawn over these pixels.
        ASSERT_TRUE(to->savePng(dir_ / "before.png", &error)) << error;
        ASSERT_TRUE(to->drawPicture(*from, c.box, c.cover));
        ASSERT_TRUE(to->savePng(dir_ / "scaled.png", &error)) << error;

        SDL_Surface* source = loadArgb(dir_ / "from.png");
        SDL_Surface* expected = loadArgb(dir_ / "before.png");
        SDL_Surface* got = loadArgb(dir_ / "scaled.png");
        ASSERT_TRUE(source && expected && got) << IMG_GetError();
        // The renderer works directly on the surface loaded from before.png, which so turns into
        // the expected result.
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected);
        ASSERT_TRUE(renderer);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source);
        ASSERT_TRUE(texture);
        // Set on the texture itself, because SDL otherwise scales with its default, nearest-pixel
        // sampling.
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        ASSERT_EQ(SDL_RenderCopy(renderer, texture, &c.src, &c.dst), 0);
        SDL_DestroyTexture(texture);
        SDL_RenderFlush(renderer);
        int differing = 0;
        for (int y = 0; y < got->h; ++y)
            differing += std::memcmp(static_cast<char*>(got->pixels) + y * got->pitch,
                                     static_cast<char*>(expected->pixels) + y * expected->pitch,
                                     static_cast<size_t>(got->w) * 4) != 0;
        EXPECT_EQ(differing, 0) << "rows differ";
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(source);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(got);
    }
}

TEST_F(PictureTest, TranslucentShapesBlendWhateverWasFilledBefore) {
    // A half-clear blue over opaque red gives purple, for a plain, rounded or round shape.
    std::string error;
    auto picture = Picture::create(120, 40, &error);
    ASSERT_TRUE(picture) << error;
    picture->fill({1, 0, 0, 1});
    const Color blue{0, 0, 1, 0.5f};
    // The two calls differ only in position and in the corner radius of 8, so the plain and the
    // rounded square must blend to the same colour.
    picture->fillRect({0, 0, 40, 40}, blue);
    picture->fillRect({40, 0, 40, 40}, blue, 8);
    ASSERT_TRUE(picture->savePng(dir_ / "shapes.png", &error)) << error;
    SDL_Surface* loaded = IMG_Load((dir_ / "shapes.png").c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(s);
    // Reads one pixel as 0xAARRGGBB, the layout the surface was converted to.
    auto at = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) +
                                                 y * s->pitch)[x];
    };
    // The middles of the two squares, well away from the rounded corners.
    for (int x : {20, 60}) {
        const uint32_t p = at(x, 20);
        SCOPED_TRACE(x);
        // Half of the red stays and half of the blue is added: 255 * 0.5 is 127.5 for each, and
        // the tolerance of 2 leaves room for rounding.
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xff), 128, 2);
        EXPECT_NEAR(static_cast<int>(p & 0xff), 128, 2);
    }
    // The squares end at x = 80, so this pixel must still hold the plain red fill; the mask leaves
    // alpha out.
    EXPECT_EQ(at(100, 20) & 0xffffff, 0xff0000u) << "nothing drawn there";
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace platform
