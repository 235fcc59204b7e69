// Copies blitted straight into the software renderer's pixels must come out exactly as the
// renderer draws them: opaque and translucent pictures, tinted or faded, cut by clips, regions
// and the output's edges, with the renderer's own fills kept in their place between them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/draw_list.h"

namespace platform::render {
namespace {

constexpr int kW = 80, kH = 70;

// A picture of w x h: every pixel its own colour, and alpha running from clear to opaque.
SDL_Surface* picture(int w, int h, bool opaque) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const Uint32 a = opaque ? 255 : static_cast<Uint32>((x * 255 / (w - 1) + y * 7) % 256);
            row[x] = a << 24 | static_cast<Uint32>(x * 6) << 16 | static_cast<Uint32>(y * 8) << 8 |
                     static_cast<Uint32>((x + y) * 3 % 256);
        }
    }
    return s;
}

// One output: its pixels, the software renderer over them and the textures it copies.
struct Output {
    SDL_Surface* pixels = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<TextureRef> textures;

    Output(Uint32 format, const std::vector<SDL_Surface*>& pictures,
           const std::vector<bool>& opaque) {
        pixels = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const SDL_Rect dot{x, y, 1, 1};
                SDL_FillRect(
                    pixels, &dot,
                    SDL_MapRGB(pixels->format, static_cast<Uint8>(x * 3),
                               static_cast<Uint8>(200 - y * 2), static_cast<Uint8>(x * y)));
            }
        }
        renderer = SDL_CreateSoftwareRenderer(pixels);
        for (size_t i = 0; i < pictures.size(); ++i) {
            SDL_Texture* t = textureFromSurface(renderer, pictures[i]);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures.push_back({t, newTextureId(), pictures[i]->w, pictures[i]->h, opaque[i]});
        }
    }
    ~Output() {
        for (const TextureRef& t : textures) SDL_DestroyTexture(t.texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(pixels);
    }
    std::string bytes() const {
        std::string out;
        for (int y = 0; y < kH; ++y)
            out.append(static_cast<const char*>(pixels->pixels) + y * pixels->pitch, kW * 4);
        return out;
    }
};

struct Copy {
    size_t picture;
    Rect at;
    SDL_Color mod;
    SDL_Rect clip;
};

// The same commands recorded for one output's textures.
void record(DrawList& list, const Output& out, const std::vector<Copy>& copies) {
    list.clear(kW, kH);
    for (size_t i = 0; i < copies.size(); ++i) {
        const Copy& c = copies[i];
        list.setClip(&c.clip);
        list.copy(out.textures[c.picture], c.at, {0, 0, 1, 1}, c.mod, SDL_FLIP_NONE);
        // A translucent fill between the copies is drawn by the renderer, in its place.
        if (i == 2) list.fill({5, 5, 50, 40}, {30, 200, 90, 120});
    }
    list.setClip(nullptr);
    list.resolve();
}

TEST(DrawListBlitTest, DirectBlitsGiveTheRenderersPixels) {
    SDL_Surface* solid = picture(40, 30, true);
    SDL_Surface* clear = picture(40, 30, false);
    const SDL_Rect all{0, 0, kW, kH};
    const std::vector<Copy> copies = {
        {0, {10, 12, 40, 30}, {255, 255, 255, 255}, all},   // opaque, inside
        {0, {-15, -9, 40, 30}, {255, 255, 255, 255}, all},  // opaque, past the top left
        {1, {55, 50, 40, 30}, {255, 255, 255, 255}, all},   // translucent, past the corner
        {1, {20, 25, 40, 30}, {255, 255, 255, 176}, all},   // faded
        {1, {30, 5, 40, 30}, {200, 120, 60, 255}, all},     // tinted
        {0, {35, 35, 40, 30}, {255, 255, 255, 128}, all},   // opaque picture, faded
        {1, {0, 30, 40, 30}, {255, 255, 255, 255}, {8, 36, 17, 11}},  // cut by its clip
    };
    const std::vector<std::vector<SDL_Rect>> regionSets = {{}, {{12, 8, 23, 19}, {50, 40, 30, 30}}};
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
        for (const auto& regions : regionSets) {
            Output byRenderer(format, {solid, clear}, {true, false});
            Output blitted(format, {solid, clear}, {true, false});
            DrawList list;
            record(list, byRenderer, copies);
            list.draw(byRenderer.renderer, regions);
            SDL_RenderFlush(byRenderer.renderer);

            BlitSources sources;
            SurfaceOutput direct{blitted.pixels, nullptr, &sources};
            record(list, blitted, copies);
            list.draw(blitted.renderer, regions, nullptr, 0, &direct);
            SDL_RenderFlush(blitted.renderer);

            const std::string want = byRenderer.bytes(), got = blitted.bytes();
            size_t first = 0;
            while (first < want.size() && want[first] == got[first]) ++first;
            EXPECT_EQ(first, want.size()) << SDL_GetPixelFormatName(format) << ", "
                                          << regions.size() << " regions: first difference at ("
                                          << first / 4 % kW << ", " << first / 4 / kW << ")";
        }
    }
    SDL_FreeSurface(solid);
    SDL_FreeSurface(clear);
}

TEST(DrawListBlitTest, TexturesNotReadableInPlaceAreLeftToTheRenderer) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels);
    SDL_Surface* clear = picture(40, 30, false);
    SDL_Texture* fixed = SDL_CreateTextureFromSurface(renderer, clear);  // static
    SDL_Texture* streaming = textureFromSurface(renderer, clear);
    BlitSources sources;
    const SDL_Color white{255, 255, 255, 255};
    EXPECT_EQ(sources.of({fixed, newTextureId(), 40, 30}, SDL_BLENDMODE_BLEND, white), nullptr);
    const TextureRef ref{streaming, newTextureId(), 40, 30};
    EXPECT_NE(sources.of(ref, SDL_BLENDMODE_BLEND, white), nullptr);
    // Blend modes SDL's blitter does not share with the renderer stay with the renderer.
    EXPECT_EQ(sources.of(ref, SDL_BLENDMODE_ADD, white), nullptr);
    SDL_DestroyTexture(fixed);
    SDL_DestroyTexture(streaming);
    SDL_FreeSurface(clear);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(pixels);
}

}  // namespace
}  // namespace platform::render
