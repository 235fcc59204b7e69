// The keyboard focus ring: a gold band with a dark inner edge just outside the focused
// button, over every widget and under the ad overlay.
#include "platform/display/draw_list.h"
#include "platform/display/frame_renderer.h"
#include "platform/display/shapes.h"
#include "platform/scene/engine.h"
#include "platform/ui/focus.h"

namespace platform::render {
namespace {
constexpr Color kRingGold{1.0f, 0.84f, 0.3f, 1};
constexpr Color kRingEdge{0.35f, 0.05f, 0.12f, 1};
constexpr float kGap = 8;    // canvas units between the button and the ring
constexpr float kBand = 10;  // the gold band
constexpr float kEdge = 4;   // the dark line inside it

void frame(DrawList& renderer, const Rect& outer, float width, Color color) {
    fillRect(renderer, {outer.x, outer.y, outer.w, width}, color);
    fillRect(renderer, {outer.x, outer.y + outer.h - width, outer.w, width}, color);
    fillRect(renderer, {outer.x, outer.y + width, width, outer.h - 2 * width}, color);
    fillRect(renderer, {outer.x + outer.w - width, outer.y + width, width, outer.h - 2 * width},
             color);
}
}  // namespace

void FrameRenderer::drawFocusRing(Engine& engine) {
    Rect ring;
    if (!engine.input().focus().ringRect(&ring)) return;
    setClip(nullptr);
    const float s = viewport_.pixelsPerCanvasUnit();
    const float grow = kGap + kBand;
    const Rect outer = viewport_.pixelRectFromCanvas(
        {ring.x - grow, ring.y - grow, ring.w + 2 * grow, ring.h + 2 * grow});
    frame(*list_, outer, kBand * s, kRingGold);
    const Rect inner{outer.x + kBand * s, outer.y + kBand * s, outer.w - 2 * kBand * s,
                     outer.h - 2 * kBand * s};
    frame(*list_, inner, kEdge * s, kRingEdge);
}

}  // namespace platform::render
