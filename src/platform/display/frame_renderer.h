#pragma once
// Draws one frame of the engine's state with an SDL renderer: the world's sprite renderers
// under the orthographic camera and the world's particle bursts, then every canvas's widgets
// and bursts in hierarchy order, then the ad overlay, all inside the letterboxed 9:16 picture.
#include <SDL.h>

#include <chrono>

#include "platform/display/draw_list.h"
#include "platform/display/sprite_cache.h"
#include "platform/display/text_cache.h"
#include "platform/display/viewport.h"
#include "platform/scene/math.h"

namespace platform {
class Engine;
class Button;
class UiImage;
class TextLabel;
class ParticleSystem;
struct UiVisit;
}  // namespace platform

namespace platform::render {

// The bars around the picture, and the picture behind everything the scene draws.
constexpr Color kBarColor{0.17f, 0.03f, 0.07f, 1};
constexpr Color kBackgroundColor{0.96f, 0.91f, 0.85f, 1};

class FrameRenderer {
  public:
    // Without a renderer it only lays frames out (build), making their rasters and texts.
    // `listing`: it makes nothing, and lists the sprites and sizes the frames ask for.
    explicit FrameRenderer(SDL_Renderer* renderer, bool listing = false);

    // Records the frame for an output of outputWidth x outputHeight pixels, its sprites ready.
    void build(Engine& engine, int outputWidth, int outputHeight, DrawList& into);
    // Records it and draws all of it into the renderer's current target.
    void draw(Engine& engine, int outputWidth, int outputHeight);
    const Viewport& viewport() const { return viewport_; }
    // What `ahead` (without a renderer) made for the frames it laid out is this one's to draw.
    void takeAhead(FrameRenderer& ahead) {
        sprites_.takeAhead(ahead.sprites_);
        texts_.takeAhead(ahead.texts_);
    }
    // Lays out the first frame of scene `index`, built in `next` (an engine of its own) but
    // none of its components awoken or started, and has the rasters it asks for made on
    // background workers while `shown` (the engine drawn here) goes on with its scene. They
    // are held for its next switch, to `index`, and its first frames, and let go after those,
    // or at a switch to another scene.
    void layOutAhead(Engine& next, int index, const Engine& shown, int outputWidth,
                     int outputHeight);
    SpriteCache& sprites() { return sprites_; }
    TextCache& texts() { return texts_; }

    // When the last build began and ended, and where its time went (ms): the world's sprites,
    // the canvases (their texts made here), the wait for the frame's rasters with their
    // textures (sprites().lastWaits() splits it), and placing what waited for them.
    struct Phases {
        std::chrono::steady_clock::time_point begun, ended;
        double worldMs = 0, uiMs = 0, rastersMs = 0, resolveMs = 0;
    };
    const Phases& lastPhases() const { return phases_; }

  private:
    void drawWorld(Engine& engine);
    void drawUi(Engine& engine);
    void drawImage(const UiVisit& visit, const UiImage& image, const Button* pressed);
    void drawText(const UiVisit& visit, const TextLabel& label);
    void drawBurst(const ParticleSystem& system, bool onCanvas);
    void drawOverlay(double gameTime);
    // The keyboard focus ring around the focused button (focus_ring.cpp).
    void drawFocusRing(Engine& engine);
    // Copies the `uv` part of the texture into `pixels`, tinted.
    void copy(const TextureRef& texture, const Rect& pixels, const Rect& uv, Color tint,
              SDL_RendererFlip flip = SDL_FLIP_NONE);
    void drawTextBlock(const RenderedText& text, const Rect& box, TextAlignment align, int valign,
                       float alpha);
    // Clips to the picture, or to the part of a canvas rectangle inside it.
    void setClip(const Rect* canvasClip);
    bool insideClip(const Rect& pixels) const;

    SDL_Renderer* renderer_;
    bool listing_ = false;
    // The scene whose rasters are held ahead (-1: none), and the engine's scene loads then.
    int aheadScene_ = -1;
    uint64_t aheadLoads_ = 0;
    DrawList* list_ = nullptr;  // the frame being recorded
    DrawList scratch_;
    SpriteCache sprites_;
    TextCache texts_;
    Viewport viewport_;
    Rect clip_;
    Phases phases_;
};

}  // namespace platform::render
