/*
 * Computes where widgets lie on the canvas and visits them in draw order. visitUi() sorts the
 * active canvases, and for each runs arrangeTree() before visitTree(): layout groups write
 * positions, anchors and sizes that childTransform() then reads on the way down from parent to
 * child. canvasRectOf() follows the same steps for a single object, along its chain of parents.
 * Nothing is cached, so each call lays out the canvases it needs again.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/ui/widgets.h"

namespace platform {

void Canvas::readFields(FieldReader& fields) {
    fields.read("sortingOrder", sortingOrder);
}

void CanvasRect::readFields(FieldReader& fields) {
    fields.read("anchorMin", anchorMin);
    fields.read("anchorMax", anchorMax);
    Vec2 anchor;
    // Read after the pair, so a single "anchor" wins over "anchorMin" and "anchorMax".
    if (fields.read("anchor", anchor)) anchorMin = anchorMax = anchor;
    fields.read("pivot", pivot);
    // Negative sizes within the limit are accepted: with anchors 0 and 1 the size is added to the
    // parent's span, so -40 in a parent 400 wide gives 360.
    if (fields.read("size", size) &&
        (std::abs(size.x) > kMaxWidgetSize || std::abs(size.y) > kMaxWidgetSize)) {
        fields.fail(fields.pointerOf("size"), "a widget size must lie within -" +
                                                  std::to_string(int(kMaxWidgetSize)) + " to " +
                                                  std::to_string(int(kMaxWidgetSize)));
    }
}

void LayoutGroup::readFields(FieldReader& fields) {
    std::string axis = horizontal ? "horizontal" : "vertical";
    if (fields.read("axis", axis) && axis != "horizontal" && axis != "vertical") {
        fields.fail(fields.pointerOf("axis"), "expected \"horizontal\" or \"vertical\"");
    }
    horizontal = axis == "horizontal";
    fields.read("spacing", spacing);
    fields.read("padding", padding);
    fields.read("fitContent", fitContent);
}

// Lays children end to end, overwriting their anchors and their position along the axis. With
// padding 10, spacing 5 and two children 100 wide, pivot 0.5 and scale 1, the pivots land at x 60
// and 165, and fitContent makes the group 225 wide.
void LayoutGroup::arrange() {
    SceneObject* self = sceneObject();
    auto* own = self->getComponent<CanvasRect>();
    float cursor = padding;
    for (const auto& child : self->children()) {
        // Inactive children take up neither room nor spacing.
        if (!child->ownActive()) continue;
        auto* rt = child->getComponent<CanvasRect>();
        if (!rt) continue;
        const Vec3 scale = child->localScale();
        Vec3 pos = child->localPosition();
        if (horizontal) {
            // Children hang from the left edge, centred vertically, left to right.
            rt->anchorMin = rt->anchorMax = {0, 0.5f};
            pos.x = cursor + rt->pivot.x * rt->size.x * scale.x;
            cursor += rt->size.x * scale.x + spacing;
        } else {
            // Children hang from the top edge, centred horizontally, top to bottom.
            rt->anchorMin = rt->anchorMax = {0.5f, 1};
            // Negative because y grows upwards while the cursor counts down from the top; 1 -
            // pivot.y is the share of the child above its pivot.
            pos.y = -(cursor + (1 - rt->pivot.y) * rt->size.y * scale.y);
            cursor += rt->size.y * scale.y + spacing;
        }
        child->setLocalPosition(pos);
    }
    if (fitContent && own) {
        // Takes off the spacing added after the last child and adds the padding at the far end.
        const float total = std::max(0.0f, cursor - spacing) + padding;
        if (horizontal)
            own->size.x = total;
        else
            own->size.y = total;
    }
}

namespace {

// Places a child by its pivot: `origin` is the pivot in canvas units, `local` the unscaled
// rectangle around it. In an unscaled parent {0, 0, 1000, 500}, a 200 by 100 child anchored and
// pivoted at 0.5 with position (30, 0) gets origin (530, 250) and local {-100, -50, 200, 100}.
CanvasPlacement childTransform(const CanvasPlacement& parent, SceneObject& child) {
    const auto* rt = child.getComponent<CanvasRect>();
    // A child without a CanvasRect gets anchors 0 to 1 and no extra size, so it fills its parent.
    const Vec2 aMin = rt ? rt->anchorMin : Vec2{0, 0};
    const Vec2 aMax = rt ? rt->anchorMax : Vec2{1, 1};
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    const Vec2 extra = rt ? rt->size : Vec2{0, 0};
    const Rect& pl = parent.local;
    const Vec2 minPt{pl.x + pl.w * aMin.x, pl.y + pl.h * aMin.y};
    const Vec2 maxPt{pl.x + pl.w * aMax.x, pl.y + pl.h * aMax.y};
    const Vec2 size{(aMax.x - aMin.x) * pl.w + extra.x, (aMax.y - aMin.y) * pl.h + extra.y};
    const Vec3 lp = child.localPosition();
    const Vec2 pivotPt{minPt.x + (maxPt.x - minPt.x) * pivot.x + lp.x,
                       minPt.y + (maxPt.y - minPt.y) * pivot.y + lp.y};
    CanvasPlacement t;
    // Only the parent's scale applies to the offset; the child's own scale affects what lies
    // around its pivot.
    t.origin = {parent.origin.x + pivotPt.x * parent.scale.x,
                parent.origin.y + pivotPt.y * parent.scale.y};
    const Vec3 ls = child.localScale();
    t.scale = {parent.scale.x * ls.x, parent.scale.y * ls.y};
    t.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return t;
}

CanvasPlacement canvasTransform() {
    CanvasPlacement t;
    t.local = {0, 0, kCanvasWidth, kCanvasHeight};
    return t;
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not overlap give a zero width or height, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void arrangeTree(SceneObject& object) {
    // Children are filtered by the same test in visitTree, so a branch that is switched off is
    // neither laid out nor visited.
    if (!object.ownActive()) return;
    // Children first: a nested group's fitted size feeds its parent's arrangement.
    for (const auto& child : object.children()) arrangeTree(*child);
    if (auto* group = object.getComponent<LayoutGroup>(); group && group->enabled())
        group->arrange();
}

// Visits a parent before its children and siblings in order. hitTest and FocusNavigator::collect
// rely on this when they take the last match as the topmost.
void visitTree(SceneObject& object, const CanvasPlacement& t, const Rect* clip,
               const std::function<void(const UiVisit&)>& visit) {
    visit({object, t, clip});
    const Rect* childClip = clip;
    // Lives in this call's frame, so the clip pointer handed to `visit` must not be kept after the
    // walk.
    Rect viewport;
    if (auto* scroll = object.getComponent<ScrollView>(); scroll && scroll->clipContent) {
        // Nested scroll views show only what lies within both. The scroll view's own object was
        // visited above with the outer clip.
        viewport = clip ? intersect(*clip, t.canvasRect()) : t.canvasRect();
        childClip = &viewport;
    }
    for (const auto& child : object.children()) {
        if (!child->ownActive()) continue;
        visitTree(*child, childTransform(t, *child), childClip, visit);
    }
}

}  // namespace

bool isUnderCanvas(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (o->getComponent<Canvas>()) return true;
    }
    return false;
}

void visitUi(Engine& engine, const std::function<void(const UiVisit&)>& visit) {
    std::vector<std::pair<int, SceneObject*>> canvases;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        if (!o.ownActive()) return;
        if (auto* canvas = o.getComponent<Canvas>()) {
            canvases.emplace_back(canvas->sortingOrder, &o);
            // Stops at the outermost canvas: one nested inside it is visited as part of that tree,
            // and its sortingOrder has no effect.
            return;
        }
        for (const auto& c : o.children()) collect(*c);
    };
    for (SceneObject* root : engine.roots()) collect(*root);
    // Stable, so canvases with equal sortingOrder keep their scene order, and with it which one
    // lies on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, canvas] : canvases) {
        arrangeTree(*canvas);
        visitTree(*canvas, canvasTransform(), nullptr, visit);
    }
}

Rect canvasRectOf(SceneObject& object) {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if (o->getComponent<Canvas>()) break;
    }
    // An object with no canvas above it has no place on screen and gets a default Rect.
    if (chain.empty() || !chain.back()->getComponent<Canvas>()) return {};
    arrangeTree(*chain.back());
    CanvasPlacement t = canvasTransform();
    // The chain runs from the object up to the canvas, so it is walked backwards. The canvas
    // itself is skipped because canvasTransform() already places it.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) t = childTransform(t, **it);
    return t.canvasRect();
}

}  // namespace platform
