#pragma once
// Where the 9:16 game picture sits in the output (letterboxed, centred) and how canvas and world
// points map to output pixels. Output pixels have y down from the top-left; canvas and world
// have y up, so every mapping flips y.
#include "platform/scene/math.h"
#include "platform/ui/layout.h"

namespace platform::render {

// The orthographic camera shows 5 world units above and below its centre.
constexpr float kCameraHalfHeight = 5;

struct Viewport {
    Rect pixels;  // the letterboxed picture in output pixels (whole pixels)

    // The largest 9:16 picture that fits, centred, with bars on the longer side.
    static Viewport letterbox(int outputWidth, int outputHeight);

    // Canvas units scale by the picture's width across and its height up, so the canvas meets
    // the picture's whole-pixel edges exactly; the two differ by under a pixel's worth.
    float canvasScaleX() const { return pixels.w / kCanvasWidth; }
    float canvasScaleY() const { return pixels.h / kCanvasHeight; }
    // For lengths that are not along one axis: font sizes, corner radii.
    float pixelsPerCanvasUnit() const { return canvasScaleY(); }
    float pixelsPerWorldUnit() const { return pixels.h / (2 * kCameraHalfHeight); }

    Vec2 pixelFromCanvas(Vec2 canvas) const {
        return {pixels.x + canvas.x * canvasScaleX(),
                pixels.y + (kCanvasHeight - canvas.y) * canvasScaleY()};
    }
    Vec2 canvasFromPixel(Vec2 pixel) const {
        return {(pixel.x - pixels.x) / canvasScaleX(),
                kCanvasHeight - (pixel.y - pixels.y) / canvasScaleY()};
    }
    Vec2 pixelFromWorld(Vec2 world) const {
        return {pixels.x + pixels.w / 2 + world.x * pixelsPerWorldUnit(),
                pixels.y + pixels.h / 2 - world.y * pixelsPerWorldUnit()};
    }
    // A canvas rectangle (y up, non-negative size) as an output rectangle (y down).
    Rect pixelRectFromCanvas(const Rect& canvas) const {
        const Vec2 topLeft = pixelFromCanvas({canvas.x, canvas.y + canvas.h});
        return {topLeft.x, topLeft.y, canvas.w * canvasScaleX(), canvas.h * canvasScaleY()};
    }
};

}  // namespace platform::render
