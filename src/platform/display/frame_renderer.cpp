/*
 * Turns a scene into one frame's list of draw commands, painted back to front: bars, background,
 * world sprites, world bursts, interface, then focus ring and overlay. build points list_ at the
 * caller's list for the length of the call and works out viewport_, and the drawing methods rely
 * on both, so they run only inside it. setClip keeps clip_ in step with the list's own clip, which
 * lets off-screen sprites be skipped before a texture is asked for. Sprite textures may still be
 * in the making while commands are recorded, so build waits for them and resolves the list last.
 */
#include "platform/display/frame_renderer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/display/particle_painter.h"
#include "platform/display/shapes.h"
#include "platform/scene/engine.h"
#include "platform/services/adnet/ad_overlay.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/layout.h"
#include "platform/ui/notice.h"

namespace platform::render {
namespace {

struct WorldSprite {
    const SpriteRenderer* renderer;
    size_t order;  // hierarchy order, to keep the sort stable
};

// World sprites and world bursts in hierarchy order; canvases are drawn by the canvas pass,
// bursts under a canvas included, so that a popup opened later covers them.
void collect(SceneObject& object, std::vector<WorldSprite>& sprites,
             std::vector<const ParticleSystem*>& bursts) {
    // Returning before the children are visited leaves out the whole subtree of an inactive object
    // or a canvas.
    if (!object.hierarchyActive() || object.getComponent<Canvas>()) return;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* sr = exactly<SpriteRenderer>(*c)) {
            // drawWorld dereferences the sprite unchecked, so components without one must be left
            // out here.
            if (sr->sprite) sprites.push_back({sr, sprites.size()});
        } else if (const auto* ps = exactly<ParticleSystem>(*c)) {
            if (ps->isPlaying()) bursts.push_back(ps);
        }
    }
    // Children follow their parent's own components, so at equal sortingOrder a child is painted
    // over its parent.
    for (const auto& child : object.children()) collect(*child, sprites, bursts);
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, bool listing)
    : renderer_(renderer),
      listing_(listing),
      sprites_(renderer, SpriteCache::kDefaultBudgetBytes, listing),
      texts_(renderer) {}

// Runs a full build of the next scene through a throwaway renderer with no SDL renderer behind it.
// The list is dropped; only the sprite sizes it asked for are kept and handed to this renderer's
// cache. Those sizes are in output pixels, so the output size given should be the one the scene
// will be shown at.
void FrameRenderer::layOutAhead(Engine& next, int index, const Engine& shown, int outputWidth,
                                int outputHeight) {
    FrameRenderer lister(nullptr, true);
    DrawList list;
    lister.build(next, outputWidth, outputHeight, list);
    sprites_.makeAhead(lister.sprites().asks());
    aheadScene_ = index;
    // The count is taken from the scene on screen, so build can tell a switch has happened when it
    // differs.
    aheadLoads_ = shown.sceneLoads();
}

// An empty region list means the whole output is redrawn.
void FrameRenderer::draw(Engine& engine, int outputWidth, int outputHeight) {
    build(engine, outputWidth, outputHeight, scratch_);
    scratch_.draw(renderer_, {});
}

void FrameRenderer::build(Engine& engine, int outputWidth, int outputHeight, DrawList& into) {
    using Clock = std::chrono::steady_clock;
    // Moves t on to the present as it measures, so successive calls time adjoining phases with no
    // gap between them.
    auto msSince = [](Clock::time_point& t) {
        const Clock::time_point now = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - t).count();
        t = now;
        return ms;
    };
    phases_.begun = Clock::now();
    list_ = &into;
    into.clear(outputWidth, outputHeight);
    if (aheadScene_ >= 0 && engine.sceneLoads() != aheadLoads_) {
        // Switched: the scene laid out ahead takes what was made for it in its first frames.
        sprites_.holdAheadFor(
            engine.activeSceneIndex() == aheadScene_ ? SpriteCache::kFramesToClaimAhead : 0);
        // Back to no scene ahead, so the claim is settled once, on the first frame after the
        // switch.
        aheadScene_ = -1;
    }
    sprites_.beginFrame();
    texts_.beginFrame();
    viewport_ = Viewport::letterbox(outputWidth, outputHeight);
    // The bars, then the picture's background; every pixel is covered once.
    into.setClip(nullptr);
    const Rect& p = viewport_.pixels;
    const float ow = static_cast<float>(outputWidth), oh = static_cast<float>(outputHeight);
    // The side bars take the full height and the other two only the picture's width, so corners
    // are not painted twice. With a picture at x 200, 600 wide and full height in a 1000 by 1000
    // output, the sides are 200 wide each and the top and bottom have no height and are skipped.
    for (const Rect& bar : {Rect{0, 0, p.x, oh}, Rect{p.x + p.w, 0, ow - p.x - p.w, oh},
                            Rect{p.x, 0, p.w, p.y}, Rect{p.x, p.y + p.h, p.w, oh - p.y - p.h}}) {
        if (bar.w > 0 && bar.h > 0) fillRect(into, bar, kBarColor);
    }
    // Unlike the list's own null clip, which is the whole output, this one is the picture, so
    // nothing drawn from here on spills onto the bars.
    setClip(nullptr);
    fillRect(into, viewport_.pixels, kBackgroundColor);

    // Counting from the start of the build puts the setup and background into the world's time.
    Clock::time_point at = phases_.begun;
    drawWorld(engine);
    phases_.worldMs = msSince(at);
    drawUi(engine);
    // A list of the scene's own sprites: the ring and the ads are not its.
    if (!listing_) {
        drawFocusRing(engine);
        drawOverlay(engine.time());
    }
    phases_.uiMs = msSince(at);
    // Sprites first seen this frame were rasterised on the workers meanwhile.
    sprites_.finishPending();
    phases_.rastersMs = msSince(at);
    // Has to come after finishPending: whole-pixel sources and destinations need finished
    // textures, and a copy whose texture is missing is dropped.
    into.resolve();
    phases_.resolveMs = msSince(at);
    phases_.ended = at;
    // The list belongs to the caller and may not outlive this call.
    list_ = nullptr;
}

void FrameRenderer::drawWorld(Engine& engine) {
    std::vector<WorldSprite> sprites;
    std::vector<const ParticleSystem*> bursts;
    for (SceneObject* root : engine.roots()) collect(*root, sprites, bursts);
    // Stability keeps hierarchy order among equals: sprites with orders 1, 0, 1 are drawn second,
    // first, third.
    std::stable_sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) {
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
    });
    setClip(nullptr);
    const float ppu = viewport_.pixelsPerWorldUnit();
    for (const WorldSprite& item : sprites) {
        const SpriteRenderer& sr = *item.renderer;
        const SceneObject& object = *sr.sceneObject();
        const Sprite& sprite = *sr.sprite;
        const Vec3 pos = object.worldPosition();
        const Vec3 scale = object.worldScale();
        // The sign of the scale is kept for the flip below. A sprite 200 wide at 100 pixels per
        // unit, scaled by -1.5 with 50 output pixels per world unit, gives -150: it is drawn 150
        // wide and mirrored.
        const float w = sprite.width / sprite.pixelsPerUnit * scale.x * ppu;
        const float h = sprite.height / sprite.pixelsPerUnit * scale.y * ppu;
        const Vec2 centre = viewport_.pixelFromWorld({pos.x, pos.y});
        const Rect pixels{centre.x - std::abs(w) / 2, centre.y - std::abs(h) / 2, std::abs(w),
                          std::abs(h)};
        // Tested before the texture is asked for, so sprites out of view cost no rasterising.
        if (!insideClip(pixels)) continue;
        const SDL_Rect snapped = snapToPixels(pixels);
        const TextureRef* texture = sprites_.texture(sprite, snapped.w, snapped.h);
        if (!texture) continue;
        int flip = SDL_FLIP_NONE;
        // A negative scale and flipX cancel each other out, so the picture is mirrored only when
        // exactly one of them applies.
        if ((w < 0) != sr.flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (h < 0) flip |= SDL_FLIP_VERTICAL;
        copy(*texture, pixels, {0, 0, 1, 1}, sr.color, static_cast<SDL_RendererFlip>(flip));
    }
    // World bursts above the world's sprites, below every canvas.
    for (const ParticleSystem* ps : bursts) drawBurst(*ps, false);
}
// Both kinds of burst come down to an origin in output pixels and a number of pixels per burst
// unit; the particles are then placed the same way for either.
void FrameRenderer::drawBurst(const ParticleSystem& ps, bool onCanvas) {
    SceneObject& object = *ps.sceneObject();
    Vec2 origin;
    float unitPixels;
    if (onCanvas) {
        // A canvas burst measures in hundreds of canvas units, from the widget's pivot.
        const Rect r = canvasRectOf(object);
        const auto* rt = object.getComponent<CanvasRect>();
        const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        origin = viewport_.pixelFromCanvas({r.x + r.w * pivot.x, r.y + r.h * pivot.y});
        unitPixels = 100 * viewport_.pixelsPerCanvasUnit();
    } else {
        const Vec3 p = object.worldPosition();
        origin = viewport_.pixelFromWorld({p.x, p.y});
        unitPixels = viewport_.pixelsPerWorldUnit();
    }
    const BurstShape shape{ps.burstSeed(), ps.count, ps.burstSeconds, ps.speed, ps.size, ps.loop};
    // At least one pixel, so a tiny burst still asks for a valid size: 0.005 units at 40 pixels
    // each rounds to 0 and becomes 1.
    const int baseSize = std::max(1, static_cast<int>(std::lround(ps.size * unitPixels)));
    // One rasterisation at the burst's full size, scaled down as particles shrink.
    const TextureRef* texture =
        ps.sprite ? sprites_.texture(*ps.sprite, baseSize, baseSize) : nullptr;
    // Discs stand in only for bursts that have no sprite at all; one whose sprite gives no texture
    // draws nothing.
    if (ps.sprite && !texture) return;
    for (const Particle& p : burstParticles(shape, ps.elapsed())) {
        // Particle offsets grow upwards while output pixels grow downwards, hence the minus.
        const Vec2 at{origin.x + p.offset.x * unitPixels, origin.y - p.offset.y * unitPixels};
        const float side = p.size * unitPixels;
        Color c = ps.color;
        c.a *= p.alpha;
        if (texture)
            copy(*texture, {at.x - side / 2, at.y - side / 2, side, side}, {0, 0, 1, 1}, c);
        else
            fillDisc(*list_, at, side / 2, c);
    }
}

// The notice is added to a local copy of the overlay's elements, after the rest, so it lies on top
// and does not stay in the overlay.
void FrameRenderer::drawOverlay(double gameTime) {
    std::vector<adnet::OverlayElement> elements = adnet::overlayElements();
    if (const auto notice = noticeAt(gameTime)) {
        // A dark pill above the bottom banner's strip, over whatever is on screen.
        adnet::OverlayElement pill;
        pill.rect = {90, 260, 900, 120};
        pill.color = {0.12f, 0.04f, 0.07f, 0.9f};
        // Half the pill's height of 120, which makes its ends full half circles.
        pill.cornerRadius = 60;
        elements.push_back(pill);
        adnet::OverlayElement line;
        line.kind = adnet::OverlayElement::Kind::Text;
        line.rect = pill.rect;
        line.color = {1.0f, 0.97f, 0.9f, 1.0f};
        line.text = *notice;
        line.fontSize = 46;
        elements.push_back(line);
    }
    if (elements.empty()) return;
    setClip(nullptr);
    const float s = viewport_.pixelsPerCanvasUnit();
    for (const adnet::OverlayElement& e : elements) {
        const Rect pixels = viewport_.pixelRectFromCanvas(e.rect);
        if (e.kind == adnet::OverlayElement::Kind::FilledRect) {
            fillRoundedRect(*list_, pixels, e.cornerRadius * s, e.color);
            continue;
        }
        const TextAlignment align = e.align == adnet::TextAlign::Left     ? TextAlignment::Left
                                    : e.align == adnet::TextAlign::Center ? TextAlignment::Center
                                                                          : TextAlignment::Right;
        // Text is rendered at its final pixel size and copied unscaled, so the font size is scaled
        // here: 46 canvas units at half a pixel each give 23.
        const int size = static_cast<int>(std::lround(e.fontSize * s));
        if (const RenderedText* text =
                texts_.render(e.text, size, toSdlColor(e.color), false, 0, align))
            drawTextBlock(*text, pixels, align, 0, e.color.a);
    }
}

void FrameRenderer::copy(const TextureRef& texture, const Rect& wanted, const Rect& wantedUv,
                         Color tint, SDL_RendererFlip flip) {
    Rect pixels = wanted;
    Rect uv = wantedUv;
    // A picture far larger than the window is cut to the clip first: a flipped copy makes a
    // surface as large as its destination, which for a runaway size would be terabytes.
    constexpr float kLarge = 8192;
    if (std::abs(pixels.w) > kLarge || std::abs(pixels.h) > kLarge || std::abs(pixels.x) > kLarge ||
        std::abs(pixels.y) > kLarge) {
        // Sizes must be positive for the divisions below, and overlap with the clip keeps the cut
        // rectangle from turning inside out.
        if (!(pixels.w > 0 && pixels.h > 0) || !pixels.intersects(clip_)) return;
        const float x0 = std::max(pixels.x, clip_.x), y0 = std::max(pixels.y, clip_.y);
        const float x1 = std::min(pixels.x + pixels.w, clip_.x + clip_.w);
        const float y1 = std::min(pixels.y + pixels.h, clip_.y + clip_.h);
        // The visible span as fractions of the picture. One at x -9000, 10000 wide, under a clip
        // from 0 to 1000 keeps 0.9 to 1.
        float a = (x0 - pixels.x) / pixels.w, b = (x1 - pixels.x) / pixels.w;
        float c = (y0 - pixels.y) / pixels.h, d = (y1 - pixels.y) / pixels.h;
        // A flipped copy shows the texture's opposite end, so the span is mirrored: 0.9 to 1
        // becomes 0 to 0.1. The pair is built from both old values before either is overwritten.
        if (flip & SDL_FLIP_HORIZONTAL) std::tie(a, b) = std::pair(1 - b, 1 - a);
        if (flip & SDL_FLIP_VERTICAL) std::tie(c, d) = std::pair(1 - d, 1 - c);
        uv = {wantedUv.x + a * wantedUv.w, wantedUv.y + c * wantedUv.h, (b - a) * wantedUv.w,
              (d - c) * wantedUv.h};
        pixels = {x0, y0, x1 - x0, y1 - y0};
    }
    const SDL_Color c = toSdlColor(tint);
    if (c.a == 0) return;
    list_->copy(texture, pixels, uv, c, flip);
}

// Places the text at its own size, centred unless told otherwise; a negative valign means top, a
// positive one bottom. Text larger than the box is not shrunk or cut to it: 360 pixels centred in
// a box 300 wide at x 100 start at 70. The white tint leaves the rendered colours alone.
void FrameRenderer::drawTextBlock(const RenderedText& text, const Rect& box, TextAlignment align,
                                  int valign, float alpha) {
    const float tw = static_cast<float>(text.width), th = static_cast<float>(text.height);
    float x = box.x + (box.w - tw) / 2;
    if (align == TextAlignment::Left) x = box.x;
    if (align == TextAlignment::Right) x = box.x + box.w - tw;
    float y = box.y + (box.h - th) / 2;
    if (valign < 0) y = box.y;
    if (valign > 0) y = box.y + box.h - th;
    copy(text.ref, {x, y, tw, th}, {0, 0, 1, 1}, {1, 1, 1, alpha});
}

// A canvas clip is cut to the picture, so it can never open up the bars; where the two do not
// meet, the size is held at zero rather than going negative.
void FrameRenderer::setClip(const Rect* canvasClip) {
    Rect r = viewport_.pixels;
    if (canvasClip) {
        const Rect c = viewport_.pixelRectFromCanvas(*canvasClip);
        const float x0 = std::max(r.x, c.x), y0 = std::max(r.y, c.y);
        const float x1 = std::min(r.x + r.w, c.x + c.w), y1 = std::min(r.y + r.h, c.y + c.h);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    // Edges are rounded, not sizes, so neighbouring clips share an edge. From 10.4 with width
    // 10.4, the edges 10 and 21 give 11, where rounding the width alone would give 10.
    const SDL_Rect sdl{
        static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
        static_cast<int>(std::lround(r.x + r.w)) - static_cast<int>(std::lround(r.x)),
        static_cast<int>(std::lround(r.y + r.h)) - static_cast<int>(std::lround(r.y))};
    // Kept from the rounded values, so that insideClip and the cut in copy judge by the same clip
    // the list applies.
    clip_ = {static_cast<float>(sdl.x), static_cast<float>(sdl.y), static_cast<float>(sdl.w),
             static_cast<float>(sdl.h)};
    list_->setClip(&sdl);
}

bool FrameRenderer::insideClip(const Rect& pixels) const {
    return clip_.w > 0 && clip_.h > 0 && pixels.w > 0 && pixels.h > 0 && pixels.intersects(clip_);
}

}  // namespace platform::render
