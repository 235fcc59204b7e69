// The canvas part of FrameRenderer: images (tint, fill, preserved aspect), text labels and
// the pressed tint of the button under the pointer, each clipped by its scroll view.
#include <algorithm>
#include <cmath>

#include "platform/display/frame_renderer.h"
#include "platform/display/shapes.h"
#include "platform/scene/engine.h"
#include "platform/sprites/sprite_renderer.h"
#include "platform/ui/layout.h"
#include "platform/ui/widgets.h"

namespace platform::render {
namespace {

constexpr float kMaxTextPixels = 1024;

// A visit's canvas rectangle with any mirroring taken out of its size and kept as flags.
struct Placed {
    Rect canvas;  // non-negative size
    bool flipX = false, flipY = false;
};

// A negative size means the rectangle extends backwards from its origin. With x 100 and w -40 it
// becomes x 60 and w 40, flipped: the same area, in the form that pixelRectFromCanvas needs.
Placed place(const UiVisit& visit) {
    Placed p{visit.transform.canvasRect()};
    if (p.canvas.w < 0) {
        p.canvas.x += p.canvas.w;
        p.canvas.w = -p.canvas.w;
        p.flipX = true;
    }
    if (p.canvas.h < 0) {
        p.canvas.y += p.canvas.h;
        p.canvas.h = -p.canvas.h;
        p.flipY = true;
    }
    return p;
}

// The largest rectangle of the sprite's shape inside `box`, centred.
Rect fitAspect(const Rect& box, const Sprite& sprite) {
    if (sprite.width <= 0 || sprite.height <= 0 || box.w <= 0 || box.h <= 0) return box;
    // Tries the full width first and falls back to the full height. In a 100 by 100 box, a 200 by
    // 100 sprite gets 100 by 50, moved down by 25; a 100 by 200 sprite would need a height of 200,
    // so it gets 50 by 100, moved right by 25.
    const float aspect = static_cast<float>(sprite.width) / static_cast<float>(sprite.height);
    float w = box.w, h = box.w / aspect;
    if (h > box.h) {
        h = box.h;
        w = box.h * aspect;
    }
    return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
}

}  // namespace

// Draws in visiting order, and within an object in component order, so later ones land on top.
void FrameRenderer::drawUi(Engine& engine) {
    const Button* pressed = engine.input().pressedButton();
    visitUi(engine, [&](const UiVisit& visit) {
        for (const auto& c : visit.object.components()) {
            if (!c->enabled()) continue;
            if (const auto* image = exactly<UiImage>(*c)) {
                drawImage(visit, *image, pressed);
            } else if (const auto* label = exactly<TextLabel>(*c)) {
                drawText(visit, *label);
            } else if (const auto* burst = exactly<ParticleSystem>(*c);
                       burst && burst->isPlaying()) {
                setClip(visit.clip);
                drawBurst(*burst, true);
            }
        }
    });
}

void FrameRenderer::drawImage(const UiVisit& visit, const UiImage& image, const Button* pressed) {
    const Placed placed = place(visit);
    setClip(visit.clip);
    Rect pixels = viewport_.pixelRectFromCanvas(placed.canvas);
    const Sprite* sprite = image.sprite();
    if (sprite && image.preserveAspect) pixels = fitAspect(pixels, *sprite);
    if (!insideClip(pixels)) return;
    Color color = image.color;
    // Only images on the same object as the pressed button are tinted. The tint multiplies each
    // channel, so 0.5 under a tint of 0.8 becomes 0.4.
    if (pressed && pressed->sceneObject() == &visit.object) {
        const Color t = pressed->pressedTint;
        color = {color.r * t.r, color.g * t.g, color.b * t.b, color.a * t.a};
    }
    const float amount = image.fill == UiImage::Fill::None ? 1.0f : image.fillAmount();
    if (amount <= 0) return;
    // Stays null only for an image without a sprite, which is then drawn as a plain coloured
    // rectangle. A sprite whose texture is not available draws nothing.
    const TextureRef* texture = nullptr;
    if (sprite) {
        const SDL_Rect snapped = snapToPixels(pixels);
        texture = sprites_.texture(*sprite, snapped.w, snapped.h);
        if (!texture) return;
    }
    int flip = SDL_FLIP_NONE;
    if (placed.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (placed.flipY) flip |= SDL_FLIP_VERTICAL;
    // The partial fills cut the target and the texture area by the same share, so the picture is
    // uncovered rather than squashed.
    Rect dst = pixels;
    Rect uv{0, 0, 1, 1};
    switch (image.fill) {
        case UiImage::Fill::None:
            break;
        case UiImage::Fill::Horizontal:  // grows from the left edge
            dst.w = pixels.w * amount;
            uv.w = amount;
            break;
        // With y 10, height 80 and amount 0.25, the strip is 20 high at y 70 and shows the texture
        // from 0.75 down.
        case UiImage::Fill::Vertical:  // grows from the bottom edge
            dst.h = pixels.h * amount;
            dst.y = pixels.y + pixels.h - dst.h;
            uv.y = 1 - amount;
            uv.h = amount;
            break;
        case UiImage::Fill::Radial:  // sweeps clockwise from twelve o'clock
            fillRadial(*list_, texture, pixels, amount, color);
            return;
    }
    if (texture)
        copy(*texture, dst, uv, color, static_cast<SDL_RendererFlip>(flip));
    else
        fillRect(*list_, dst, color);
}

void FrameRenderer::drawText(const UiVisit& visit, const TextLabel& label) {
    if (listing_) return;
    if (label.text.empty()) return;
    const Placed placed = place(visit);
    setClip(visit.clip);
    const Rect pixels = viewport_.pixelRectFromCanvas(placed.canvas);
    // The absolute value keeps text readable on a mirrored object: its size follows the scale, but
    // it is not flipped.
    const float scale = std::abs(visit.transform.scale.y) * viewport_.pixelsPerCanvasUnit();
    // Text taller than the window can show nothing a smaller size would not; past that a huge
    // scale would only ask the font library for enormous glyphs.
    const float wanted = label.fontSize * scale;
    // Written as a negation so that a NaN size is turned away too, since every comparison with NaN
    // is false.
    if (!(wanted >= 1) || clip_.w <= 0 || clip_.h <= 0) return;
    const int size = static_cast<int>(std::lround(std::min(wanted, kMaxTextPixels)));
    const TextAlignment align = label.align == TextLabel::Align::Left     ? TextAlignment::Left
                                : label.align == TextLabel::Align::Center ? TextAlignment::Center
                                                                          : TextAlignment::Right;
    // Zero tells the cache to break only at newlines, so a wrapping label is held to at least 1
    // pixel. The upper bound is 8192.
    const int wrapWidth =
        label.wrap ? static_cast<int>(std::lround(std::clamp(pixels.w, 1.0f, kMaxTextPixels * 8)))
                   : 0;
    const RenderedText* text =
        texts_.render(label.text, size, toSdlColor(label.color), label.bold, wrapWidth, align);
    if (!text) return;
    const int valign = label.valign == TextLabel::VAlign::Top      ? -1
                       : label.valign == TextLabel::VAlign::Middle ? 0
                                                                   : 1;
    // The cached texture is opaque in colour, so the label's alpha is applied here.
    drawTextBlock(*text, pixels, align, valign, label.color.a);
}

}  // namespace platform::render
