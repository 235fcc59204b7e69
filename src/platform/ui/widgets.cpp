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
    float amount = fillAmount_;
    if (fields.read("fillAmount", amount)) setFillAmount(amount);
    fields.read("clickTarget", clickTarget);
    fields.read("preserveAspect", preserveAspect);
    bool nativeSize = false;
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
        rt->anchorMax = rt->anchorMin;
        rt->size = {static_cast<float>(sprite_->width), static_cast<float>(sprite_->height)};
    }
}

void TextLabel::readFields(FieldReader& fields) {
    fields.read("text", text);
    fields.read("fontSize", fontSize);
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
    for (; object && !object->getComponent<Canvas>(); object = object->parent()) {
        s.x *= object->localScale().x;
        s.y *= object->localScale().y;
    }
    return s;
}
}  // namespace

float ScrollView::normalized(int axis) const {
    SceneObject* c = content.get();
    if (!c) return 0;
    const Rect view = canvasRectOf(*sceneObject());
    const Rect body = canvasRectOf(*c);
    const float range = axis == 0 ? body.w - view.w : body.h - view.h;
    if (std::abs(range) < 1e-3f) return 0;
    const float offset = axis == 0 ? view.x - body.x : view.y - body.y;
    return offset / range;
}

void ScrollView::setNormalized(int axis, float value) {
    SceneObject* c = content.get();
    if (!c) return;
    const Rect view = canvasRectOf(*sceneObject());
    const Rect body = canvasRectOf(*c);
    const float range = axis == 0 ? body.w - view.w : body.h - view.h;
    const float wantMin = (axis == 0 ? view.x : view.y) - value * range;
    const float delta = wantMin - (axis == 0 ? body.x : body.y);
    const Vec2 scale = uiScaleOf(c->parent());
    Vec3 p = c->localPosition();
    if (axis == 0)
        p.x += scale.x != 0 ? delta / scale.x : 0;
    else
        p.y += scale.y != 0 ? delta / scale.y : 0;
    c->setLocalPosition(p);
}

float ScrollView::horizontalNormalizedPosition() const {
    return normalized(0);
}
float ScrollView::verticalNormalizedPosition() const {
    return normalized(1);
}
void ScrollView::setHorizontalNormalizedPosition(float v) {
    setNormalized(0, v);
}
void ScrollView::setVerticalNormalizedPosition(float v) {
    setNormalized(1, v);
}

void ScrollView::scrollBy(Vec2 delta) {
    SceneObject* c = content.get();
    if (!c) return;
    const Vec2 scale = uiScaleOf(c->parent());
    Vec3 p = c->localPosition();
    if (horizontal && scale.x != 0) p.x += delta.x / scale.x;
    if (vertical && scale.y != 0) p.y += delta.y / scale.y;
    c->setLocalPosition(p);
    // Keep the content within its bounds, as a player's drag would feel.
    if (horizontal)
        setHorizontalNormalizedPosition(std::clamp(horizontalNormalizedPosition(), 0.0f, 1.0f));
    if (vertical)
        setVerticalNormalizedPosition(std::clamp(verticalNormalizedPosition(), 0.0f, 1.0f));
}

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

void ScrollView::update() {
    if (velocity.x == 0 && velocity.y == 0) return;
    const float dt = static_cast<float>(engine().deltaTime());
    scrollBy(velocity * dt);
    // Flicks slow down smoothly and stop when barely moving.
    const float decay = std::pow(0.135f, dt);
    velocity = velocity * decay;
    if (std::abs(velocity.x) < 5 && std::abs(velocity.y) < 5) velocity = {};
}

}  // namespace platform
