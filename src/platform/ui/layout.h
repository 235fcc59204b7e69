#pragma once
// Interface layout. Widgets live under a Canvas whose reference resolution is 1080x1920. Each
// widget object has a CanvasRect: anchors into its parent's rectangle, a pivot, a size and
// an anchored position (the object's local position). Canvas coordinates have their origin at
// the bottom-left with y up, like world space; play-script clicks and screenshots use the same
// canvas size with y down from the top-left (canvasFromTopLeft converts).
#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace platform {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

inline Vec2 canvasFromTopLeft(Vec2 p) {
    return {p.x, kCanvasHeight - p.y};
}
inline Vec2 topLeftFromCanvas(Vec2 p) {
    return {p.x, kCanvasHeight - p.y};
}

class Canvas final : public Component {
  public:
    void readFields(FieldReader& fields) override;
    int sortingOrder = 0;
};

// Canvas units; far beyond the 1080x1920 canvas, and small enough that nothing derived from
// it overflows. Scene data asking for more is refused.
inline constexpr float kMaxWidgetSize = 100000;

class CanvasRect final : public Component {
  public:
    void readFields(FieldReader& fields) override;
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};  // size beyond the anchors' span (the whole size when anchors meet)
};

// Lines up the active children along one axis and, when asked, grows to hold them.
class LayoutGroup final : public Component {
  public:
    void readFields(FieldReader& fields) override;
    bool horizontal = true;
    float spacing = 0;
    float padding = 0;
    bool fitContent = true;
    void arrange();
};

// Where a widget sits on the canvas: the canvas position of its object's origin (its pivot)
// and the accumulated scale.
struct CanvasPlacement {
    Vec2 origin;
    Vec2 scale{1, 1};
    Rect local;  // the widget's rectangle relative to its pivot, unscaled
    Rect canvasRect() const {
        return {origin.x + local.x * scale.x, origin.y + local.y * scale.y, local.w * scale.x,
                local.h * scale.y};
    }
};

struct UiVisit {
    SceneObject& object;
    CanvasPlacement transform;
    const Rect* clip;  // the scroll viewport that clips this widget, if any
};

// Lays out layout groups, then visits every active widget under every canvas in drawing order
// (canvases by sorting order, then hierarchy order; later is on top).
void visitUi(Engine& engine, const std::function<void(const UiVisit&)>& visit);
// The canvas rectangle of one widget, or an empty rectangle when it is not under a canvas.
Rect canvasRectOf(SceneObject& object);
bool isUnderCanvas(const SceneObject& object);

}  // namespace platform
