/*
 * Reads images, labels, buttons and scroll views from scene fields and gives the last two their
 * behaviour. A button press pairs popDown with popUp around a remembered rest scale, while click
 * runs the bound operations. A scroll view measures in canvas rectangles and converts distances to
 * the content's local position in shift and setNormalized. Dragging goes through beginDrag, dragBy
 * and endDrag, which turn recorded finger travel into a speed; update then spends that speed as a
 * fling and hands what an end refuses to a spring.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/layout.h"

namespace platform {

void UiImage::readFields(FieldReader& fields) {
    fields.read("sprite", sprite_);
    fields.read("color", color);
    std::string fillName;
    if (fields.read("fill", fillName)) {
        if (fillName == "none")
            fill = Fill::None;
        else if (fillName == "horizontal")
            fill = Fill::Horizontal;
        else if (fillName == "vertical")
            fill = Fill::Vertical;
        else if (fillName == "radial")
            fill = Fill::Radial;
        else
            fields.fail(fields.pointerOf("fill"), "expected none, horizontal, vertical or radial");
    }
    // Goes through a local so that scene data passes the same clamp as code does: 1.4 is stored as
    // 1.
    float amount = fillAmount_;
    if (fields.read("fillAmount", amount)) setFillAmount(amount);
    fields.read("clickTarget", clickTarget);
    fields.read("preserveAspect", preserveAspect);
    bool nativeSize = false;
    // Has to follow the sprite field, since setNativeSize does nothing while there is no sprite.
    if (fields.read("nativeSize", nativeSize) && nativeSize) setNativeSize();
    bool enabled = true;
    if (fields.read("enabled", enabled)) setEnabled(enabled);
}

void UiImage::setFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void UiImage::setNativeSize() {
    if (!sprite_) return;
    if (auto* rt = getComponent<CanvasRect>()) {
        // A size counts beyond the anchors' span, so the anchors must meet for it to be the
        // sprite's whole size.
        rt->anchorMax = rt->anchorMin;
        rt->size = {static_cast<float>(sprite_->width), static_cast<float>(sprite_->height)};
    }
}

void TextLabel::readFields(FieldReader& fields) {
    fields.read("text", text);
    // The range test is negated so that NaN, which fails both comparisons, is refused too.
    if (fields.read("fontSize", fontSize) && !(fontSize >= 0 && fontSize <= kMaxFontSize))
        fields.fail(fields.pointerOf("fontSize"), "a font size must lie within 0 to 2000");
    fields.read("color", color);
    std::string a;
    if (fields.read("align", a)) {
        if (a == "left")
            align = Align::Left;
        else if (a == "center")
            align = Align::Center;
        else if (a == "right")
            align = Align::Right;
        else
            fields.fail(fields.pointerOf("align"), "expected left, center or right");
    }
    if (fields.read("valign", a)) {
        if (a == "top")
            valign = VAlign::Top;
        else if (a == "middle")
            valign = VAlign::Middle;
        else if (a == "bottom")
            valign = VAlign::Bottom;
        else
            fields.fail(fields.pointerOf("valign"), "expected top, middle or bottom");
    }
    fields.read("wrap", wrap);
    fields.read("bold", bold);
    fields.read("clickTarget", clickTarget);
}

void Button::readFields(FieldReader& fields) {
    fields.read("interactable", interactable);
    fields.read("cancel", cancel);
    fields.read("pressedTint", pressedTint);
    OpBinding::readList(fields, "onClick", onClick);
}

bool Button::boundTo(std::string_view operation, const OpArg* arg) const {
    return std::any_of(onClick.begin(), onClick.end(),
                       [&](const OpBinding& b) { return b.calls(operation, arg); });
}

void Button::click() {
    // Copy: an operation may load a scene or destroy this button.
    const std::vector<OpBinding> bindings = onClick;
    for (const OpBinding& binding : bindings) binding.invokeIn(engine(), "the button");
}

void Button::popDown(bool atOnce) {
    SceneObject* object = sceneObject();
    if (!object) return;
    Tweens& tweens = engine().tweens();
    // A second press before the release keeps the first rest scale; reading it again could take a
    // squeezed 0.9 for the rest and shrink to 0.81.
    if (!popping_) popRest_ = object->localScale();
    tweens.kill(popTween_);
    popping_ = true;
    const Vec3 squeezed{popRest_.x * kPopSqueeze, popRest_.y * kPopSqueeze, popRest_.z};
    popTween_ = tweens.scale(*object, squeezed, atOnce ? 0 : 0.06f);
}

void Button::popUp() {
    SceneObject* object = sceneObject();
    if (!popping_ || !object) return;
    popping_ = false;
    Tweens& tweens = engine().tweens();
    tweens.kill(popTween_);
    // Between the squeeze and the rest scale: only the pop has touched it.
    const Vec3 now = object->localScale();
    // Min and max keep the range in order for a mirrored widget: a rest of -1 squeezes to -0.9, so
    // the range runs from -1 to -0.9.
    auto within = [](float v, float rest) {
        const float lo = std::min(rest, rest * kPopSqueeze),
                    hi = std::max(rest, rest * kPopSqueeze);
        return v >= lo - 1e-4f && v <= hi + 1e-4f;
    };
    // The squeeze leaves z alone, so a changed z, like an x or y out of range, means that
    // something else set the scale, and it stays.
    if (!within(now.x, popRest_.x) || !within(now.y, popRest_.y) || now.z != popRest_.z) return;
    popTween_ = tweens.scale(*object, popRest_, 0.22f, Ease::OutBounce);
}

void ScrollView::readFields(FieldReader& fields) {
    fields.read("content", content);
    fields.read("horizontal", horizontal);
    fields.read("vertical", vertical);
    fields.read("clipContent", clipContent);
}

namespace {
// The accumulated scale from the canvas down to (and including) this object.
Vec2 uiScaleOf(const SceneObject* object) {
    Vec2 s{1, 1};
    // Stops at the object holding the Canvas without multiplying in its scale; a null object gives
    // 1, 1.
    for (; object && !object->getComponent<Canvas>(); object = object->parent()) {
        s.x *= object->localScale().x;
        s.y *= object->localScale().y;
    }
    return s;
}
}  // namespace

// The share of the spare length that lies before the viewport's left or bottom edge. With a view
// at 0 of width 300 and content at -50 of width 500, the range is 200 and the result 0.25. Content
// smaller than the view makes both offset and range negative, so 0 to 1 then spans the places
// where it fits inside.
float ScrollView::normalized(int axis) const {
    SceneObject* c = content.get();
    if (!c) return 0;
    const Rect view = canvasRectOf(*sceneObject());
    const Rect body = canvasRectOf(*c);
    const float range = axis == 0 ? body.w - view.w : body.h - view.h;
    // Content as long as the view has nothing to scroll, and dividing by the tiny range would give
    // huge values.
    if (std::abs(range) < 1e-3f) return 0;
    const float offset = axis == 0 ? view.x - body.x : view.y - body.y;
    return offset / range;
}

// The inverse of normalized: it finds where the content's lower edge must lie and moves it there.
// With a view at 0 and a range of 200, 0.25 puts that edge at -50. The value is not clamped here,
// and the horizontal and vertical flags are not consulted.
void ScrollView::setNormalized(int axis, float value) {
    SceneObject* c = content.get();
    if (!c) return;
    const Rect view = canvasRectOf(*sceneObject());
    const Rect body = canvasRectOf(*c);
    const float range = axis == 0 ? body.w - view.w : body.h - view.h;
    const float wantMin = (axis == 0 ? view.x : view.y) - value * range;
    const float delta = wantMin - (axis == 0 ? body.x : body.y);
    // The position is local to the parent, so the canvas distance is divided by the parent's
    // accumulated scale: 100 units under a scale of 2 are 50 local ones. A zero scale leaves the
    // axis where it is.
    const Vec2 scale = uiScaleOf(c->parent());
    Vec3 p = c->localPosition();
    if (axis == 0)
        p.x += scale.x != 0 ? delta / scale.x : 0;
    else
        p.y += scale.y != 0 ? delta / scale.y : 0;
    c->setLocalPosition(p);
}

// Read within [0, 1], also while a bounce carries the content past an end.
float ScrollView::horizontalNormalizedPosition() const {
    return std::clamp(normalized(0), 0.0f, 1.0f);
}
float ScrollView::verticalNormalizedPosition() const {
    return std::clamp(normalized(1), 0.0f, 1.0f);
}
void ScrollView::setHorizontalNormalizedPosition(float v) {
    setNormalized(0, v);
}
void ScrollView::setVerticalNormalizedPosition(float v) {
    setNormalized(1, v);
}

// Unlike setNormalized, this leaves an axis alone when its scrolling is switched off.
void ScrollView::shift(Vec2 delta) {
    SceneObject* c = content.get();
    if (!c) return;
    const Vec2 scale = uiScaleOf(c->parent());
    Vec3 p = c->localPosition();
    if (horizontal && scale.x != 0) p.x += delta.x / scale.x;
    if (vertical && scale.y != 0) p.y += delta.y / scale.y;
    c->setLocalPosition(p);
}

// Moves first, pulls the content back into bounds, then compares the distance really moved with
// the one asked for. Asked for 30 with 10 left before the end, it returns 20. An axis that does
// not scroll reports 0, so update starts no bounce on it.
Vec2 ScrollView::scrollWithin(Vec2 delta) {
    SceneObject* c = content.get();
    if (!c) return {};
    const Rect before = canvasRectOf(*c);
    shift(delta);
    // Keep the content within its bounds, as a player's drag would feel.
    if (horizontal) setHorizontalNormalizedPosition(std::clamp(normalized(0), 0.0f, 1.0f));
    if (vertical) setVerticalNormalizedPosition(std::clamp(normalized(1), 0.0f, 1.0f));
    const Rect after = canvasRectOf(*c);
    // Rounding leaves hundredths of a unit where the bounds refused nothing.
    auto refusedPart = [](float wanted, float moved) {
        return std::abs(wanted - moved) < 0.01f ? 0.0f : wanted - moved;
    };
    return {horizontal ? refusedPart(delta.x, after.x - before.x) : 0,
            vertical ? refusedPart(delta.y, after.y - before.y) : 0};
}

void ScrollView::scrollBy(Vec2 delta) {
    scrollWithin(delta);
}

// An axis on which the widget already fits in view stays still; otherwise the widget's centre is
// brought to the view's centre as far as the bounds allow. With a view from 0 to 600 and a widget
// from 700 to 800, the content moves by 300 - 750 = -450.
void ScrollView::reveal(SceneObject& widget) {
    const Rect view = canvasRectOf(*sceneObject());
    const Rect r = canvasRectOf(widget);
    Vec2 delta{};
    if (horizontal && (r.x < view.x || r.x + r.w > view.x + view.w))
        delta.x = view.center().x - r.center().x;
    if (vertical && (r.y < view.y || r.y + r.h > view.y + view.h))
        delta.y = view.center().y - r.center().y;
    if (delta.x != 0 || delta.y != 0) scrollBy(delta);
}

namespace {
// How long the release looks back to measure the fling, and its limits.
constexpr double kFlingWindow = 0.1;
constexpr float kMaxFling = 6000;  // canvas units per second
// Both a fling and the end spring count as at rest below this speed.
constexpr float kStopSpeed = 5;
// The fling loses 86% of its speed each second: e^(-2 t).
constexpr float kFlingDecayPerSecond = 0.135f;
// The end bounce is a critically damped spring: out by a few dozen units and back in ~0.3 s.
constexpr float kSpring = 220;
// Limits how far past an end the content can swing, whatever the fling's speed.
constexpr float kMaxBounceSpeed = 2400;
}  // namespace

void ScrollView::beginDrag(double time) {
    dragging_ = true;
    travelled_ = {};
    samples_.clear();
    // This first sample keeps the list filled for the whole drag, which endDrag relies on when it
    // takes the last one.
    samples_.push_back({time, travelled_});
    velocity_ = {};
    // A finger that catches a bouncing list holds it where it is, back within bounds.
    if (bounce_.x != 0 || bounce_.y != 0) {
        shift(bounce_ * -1.0f);
        bounce_ = bounceVelocity_ = {};
    }
}

void ScrollView::dragBy(Vec2 delta, double time) {
    if (!dragging_) beginDrag(time);
    scrollWithin(delta);
    // Counts the finger's full distance, including what the bounds refused, so a drag pushed
    // against an end still releases with speed and bounces.
    travelled_ = travelled_ + delta;
    samples_.push_back({time, travelled_});
    // Only the recent past matters for the fling.
    while (samples_.size() > 2 && samples_[1].time < time - kFlingWindow)
        samples_.erase(samples_.begin());
}

void ScrollView::endDrag(double time) {
    if (!dragging_) return;
    dragging_ = false;
    velocity_ = {};
    // The samples within the window before the release; a finger that rested there flings not.
    const DragSample* first = nullptr;
    for (const DragSample& s : samples_) {
        // The tiny slack lets a sample exactly on the window's edge count despite rounding.
        if (s.time >= time - kFlingWindow - 1e-9) {
            first = &s;
            break;
        }
    }
    const DragSample& last = samples_.back();
    if (first && first != &last && last.time > first->time) {
        // Divides by the time up to the release, not up to the last sample, so a short rest before
        // lifting slows the fling. 100 units over 0.1 s give 1000 per second. The 1 ms floor keeps
        // a tiny interval from blowing up the speed.
        velocity_ = (last.travelled - first->travelled) *
                    static_cast<float>(1.0 / std::max(time - first->time, 1e-3));
        velocity_.x = std::clamp(velocity_.x, -kMaxFling, kMaxFling);
        velocity_.y = std::clamp(velocity_.y, -kMaxFling, kMaxFling);
        if (!horizontal) velocity_.x = 0;
        if (!vertical) velocity_.y = 0;
    }
    samples_.clear();
}

void ScrollView::stopFling() {
    velocity_ = {};
}

void ScrollView::update() {
    const float dt = static_cast<float>(engine().deltaTime());
    // Nothing moves while game time stands still or a finger holds the content.
    if (dt <= 0 || dragging_) return;
    if (velocity_.x != 0 || velocity_.y != 0) {
        const Vec2 refused = scrollWithin(velocity_ * dt);
        // Hitting an end turns what is left of the speed into a short bounce past it.
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity_.x : velocity_.y;
            const float r = axis == 0 ? refused.x : refused.y;
            if (r == 0) continue;
            (axis == 0 ? bounceVelocity_.x : bounceVelocity_.y) =
                std::clamp(v, -kMaxBounceSpeed, kMaxBounceSpeed);
            v = 0;
        }
        // Raising to the power of dt makes the slowdown independent of the frame rate: two half
        // frames multiply to the same factor as one whole frame.
        velocity_ = velocity_ * std::pow(kFlingDecayPerSecond, dt);
        if (std::abs(velocity_.x) < kStopSpeed && std::abs(velocity_.y) < kStopSpeed)
            velocity_ = {};
    }
    if (bounce_.x != 0 || bounce_.y != 0 || bounceVelocity_.x != 0 || bounceVelocity_.y != 0) {
        // Semi-implicit steps of the spring x'' = -k x - 2 sqrt(k) x'.
        const float damping = 2 * std::sqrt(kSpring);
        const Vec2 before = bounce_;
        // Steps of at most 1/240 s keep the stiff spring stable through a long frame; a 1/60 s
        // frame takes about four.
        for (float left = dt; left > 0; left -= 1.0f / 240) {
            const float h = std::min(left, 1.0f / 240);
            bounceVelocity_ =
                bounceVelocity_ + (bounce_ * -kSpring - bounceVelocity_ * damping) * h;
            bounce_ = bounce_ + bounceVelocity_ * h;
        }
        if (std::abs(bounce_.x) < 0.5f && std::abs(bounce_.y) < 0.5f &&
            std::abs(bounceVelocity_.x) < kStopSpeed && std::abs(bounceVelocity_.y) < kStopSpeed) {
            bounce_ = bounceVelocity_ = {};
        }
        // Moves only by this frame's change, so going from 12 to 9 shifts by -3. It follows the
        // snap to zero so that the last fraction is undone too and the content rests on its end.
        shift(bounce_ - before);
    }
}

}  // namespace platform
