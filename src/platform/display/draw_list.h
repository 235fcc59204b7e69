#pragma once
// One frame's drawing as a list of commands (fills, texture copies, triangle fans), each with
// the clip it is drawn under and the pixels it can touch. A frame is recorded first and drawn
// after, which lets the display:
//   - compare it with the frame before and redraw only the rectangles that changed, or nothing
//     at all when nothing did (the pixels come out exactly as a full redraw makes them);
//   - skip what a later opaque command covers entirely;
//   - wait for sprites rasterised on worker threads before anything is drawn.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/scene/math.h"

namespace platform::render {

// A texture as the draw list knows it. The id is never reused, so two frames that copy the
// same id copy the same pixels; a texture still being rasterised has no SDL texture yet.
struct TextureRef {
    SDL_Texture* texture = nullptr;
    uint64_t id = 0;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel fully opaque
    // The part with any visible pixel (in texture pixels); outside it a copy changes nothing.
    // No height: all of it.
    SDL_Rect content{0, 0, 0, 0};
};
uint64_t newTextureId();

// A texture with the surface's pixels, its blend mode and modulation. The software renderer's
// are made streaming, so that BlitSources can read their pixels in place.
SDL_Texture* textureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);

// The pixels of the software renderer's textures as surfaces of their own, for copies blitted
// straight into the output past the renderer's command queue (SDL's own blitter, so the same
// pixels). Each texture has a surface for each way it is blitted (copied, blended, blended with
// a tint), so that switching between them never makes SDL work out a blit again.
class BlitSources {
  public:
    BlitSources() = default;
    BlitSources(const BlitSources&) = delete;
    BlitSources& operator=(const BlitSources&) = delete;
    ~BlitSources();
    // The texture's pixels blending as `blend` under the colour and alpha modulation `mod`, as
    // the renderer would copy them; null when they cannot be read (a texture that is not
    // streaming, or not the software renderer's) or SDL's renderer blends that way only.
    SDL_Surface* of(const TextureRef& texture, SDL_BlendMode blend, SDL_Color mod);
    // Forgets the textures no frame asked for lately (their textures may be gone).
    void endFrame();
    // Whether a picture with its own alpha is blended into `out` here, not by SDL: where SDL
    // blends as we do (checked once per format of the output).
    bool blendsHere(const SDL_Surface* out);

  private:
    enum { kCopied, kBlended, kTinted, kWays };
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surfaces[kWays] = {};  // all null: not readable
        uint64_t lastFrame = 0;
        void free();
    };
    std::unordered_map<uint64_t, Entry> entries_;
    uint64_t frame_ = 0;
    uint32_t checkedFormat_ = 0;  // 0: none checked yet
    bool blendsHere_ = false;
};

// The pixels the software renderer draws into, for draws that blit into them directly.
struct SurfaceOutput {
    SDL_Surface* surface = nullptr;
    SDL_Surface* backdrop = nullptr;  // the backdrop's pixels, in the output's format
    BlitSources* sources = nullptr;
};

struct DrawCommand {
    enum class Kind : uint8_t { Fill, Copy, Geometry };
    Kind kind = Kind::Fill;
    SDL_Rect clip{};    // drawn under this clip
    SDL_Rect bounds{};  // the pixels it may touch (inside the clip)
    SDL_Color color{};  // fill colour, or the texture's colour and alpha modulation
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;  // fills and untextured fans
    SDL_Rect rect{};                           // fill rectangle, or copy destination
    SDL_Rect src{};                            // copy source
    uint8_t flip = 0;
    bool opaque = false;  // paints every pixel of `bounds` opaquely
    bool scaled = false;  // a copy whose source and destination sizes differ
    bool plain = false;   // an opaque, untinted, unscaled copy: the same without blending
    const TextureRef* texture = nullptr;
    uint64_t textureId = 0;
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    Rect wanted, uv;  // a copy's destination and texture part before its texture is ready
};

class DrawList {
  public:
    void clear(int outputWidth, int outputHeight);
    int width() const { return width_; }
    int height() const { return height_; }

    // Later commands are drawn under this clip (null: the whole output).
    void setClip(const SDL_Rect* clip);
    const SDL_Rect& clip() const { return clip_; }
    void fill(const SDL_Rect& rect, SDL_Color color);
    // Copies the `uv` part of the texture into `pixels`; the source and destination in whole
    // pixels are worked out once the texture is ready (resolve).
    void copy(const TextureRef& texture, const Rect& pixels, const Rect& uv, SDL_Color mod,
              SDL_RendererFlip flip);
    // A triangle list; untextured fans blend as the last fill did.
    void geometry(const TextureRef* texture, const SDL_Vertex* vertices, int vertexCount,
                  const int* indices, int indexCount);

    // Fills in the textures that were still being made while the frame was recorded; commands
    // whose texture could not be made are dropped.
    void resolve();

    const std::vector<DrawCommand>& commands() const { return commands_; }

    // How many commands, from the first, are the same as `before`'s.
    size_t samePrefix(const DrawList& before) const;
    // The rectangles where this frame differs from `before`: empty when it draws the same.
    // `samePrefix` is samePrefix(before). `largestStep`, when given, is set to the farthest
    // any changed command moved or grew, in pixels (0 when all changed in place), or -1 when
    // commands came or went or the whole picture changed.
    std::vector<SDL_Rect> damageSince(const DrawList& before, size_t samePrefix,
                                      int* largestStep = nullptr) const;
    // Draws the commands that touch `regions`, each clipped to its own clip and the region; all
    // of them over all of the output when `regions` is empty. With a backdrop, a picture of the
    // first `drawnInBackdrop` commands drawn whole (drawFirst), each region starts from its
    // pixels and only the later commands are drawn over them. With `direct`, the backdrop and
    // the copies SDL's renderer would only blit are blitted into its surface, in the same
    // order among the rest.
    void draw(SDL_Renderer* renderer, const std::vector<SDL_Rect>& regions,
              SDL_Texture* backdrop = nullptr, size_t drawnInBackdrop = 0,
              const SurfaceOutput* direct = nullptr) const;
    // Draws the first `count` commands over all of the output, as a backdrop for draw.
    void drawFirst(SDL_Renderer* renderer, size_t count) const;

  private:
    bool sameCommand(const DrawList& other, const DrawCommand& a, const DrawCommand& b) const;
    void drawCommand(SDL_Renderer* renderer, const DrawCommand& c) const;
    // Grows the regions over every scaled copy from `first` on they touch, which is drawn whole.
    void widenOverScaled(std::vector<SDL_Rect>& regions, size_t first) const;
    // The commands before `end` that a later opaque one before `end` paints over entirely.
    std::vector<bool> covered(size_t end) const;

    int width_ = 0, height_ = 0;
    SDL_Rect clip_{};
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace platform::render
