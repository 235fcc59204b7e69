#pragma once
// Interface widgets: images, text labels, buttons and scroll views.
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/op_binding.h"
#include "platform/scene/tween.h"

namespace platform {

class UiImage final : public Component {
  public:
    enum class Fill { None, Horizontal, Vertical, Radial };
    void readFields(FieldReader& fields) override;

    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* sprite) { sprite_ = sprite; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);
    // Gives the widget the sprite's pixel size.
    void setNativeSize();

    Color color;
    Fill fill = Fill::None;
    bool clickTarget = true;
    bool preserveAspect = false;

  private:
    const Sprite* sprite_ = nullptr;
    float fillAmount_ = 1;
};

class TextLabel final : public Component {
  public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    void readFields(FieldReader& fields) override;
    std::string text;
    static constexpr float kMaxFontSize = 2000;  // canvas units; scene data asking more is refused
    float fontSize = 48;
    Color color{0.2f, 0.1f, 0.1f, 1};
    Align align = Align::Center;
    VAlign valign = VAlign::Middle;
    bool wrap = true;
    bool bold = false;
    bool clickTarget = false;
};

class Button : public Component {
  public:
    void readFields(FieldReader& fields) override;
    // Runs the bound operations, in scene order.
    void click();
    // True when a binding calls `operation` ("Type.Operation"), with `arg` when one is given.
    bool boundTo(std::string_view operation, const OpArg* arg = nullptr) const;
    std::vector<OpBinding> onClick;
    bool interactable = true;
    // Escape (a controller's B) presses the topmost reachable button marked so: a popup's
    // close or "no", a screen's way back.
    bool cancel = false;
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};

    // The pop of a pointer press: the button squeezes a little under the finger (at once when
    // `atOnce`, for a click that is down and up in one event) and springs back to its own scale
    // on release. A scale that something else set meanwhile is left as it is. Presses made by
    // code (EventSystem::press) do not pop.
    static constexpr float kPopSqueeze = 0.9f;
    void popDown(bool atOnce = false);
    void popUp();
    bool popping() const { return popping_; }

  private:
    TweenId popTween_;
    Vec3 popRest_{};
    bool popping_ = false;
};

class ScrollView final : public Component {
  public:
    void readFields(FieldReader& fields) override;
    // 0 shows the content's left (bottom) end, 1 its right (top) end.
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    void setVerticalNormalizedPosition(float value);
    // Moves the content by a canvas-space distance, within its bounds.
    void scrollBy(Vec2 delta);
    // Scrolls so that the widget is inside the viewport.
    void reveal(SceneObject& widget);

    // A finger drag: the content follows the finger 1:1 while it is down; on release it flings
    // on with the speed of the last ~100 ms of the drag (none when the finger rested), slows
    // down smoothly and stops at an end with a short elastic bounce. `time` is game time.
    void beginDrag(double time);
    void dragBy(Vec2 delta, double time);
    void endDrag(double time);
    bool dragging() const { return dragging_; }
    // The fling speed in canvas units per second (zero while dragging or at rest).
    Vec2 velocity() const { return velocity_; }
    void stopFling();

    Handle<SceneObject> content;
    bool horizontal = true;
    bool vertical = true;
    bool clipContent = true;
    void update() override;

  private:
    struct DragSample {
        double time;
        Vec2 travelled;  // canvas distance since the drag began
    };
    void setNormalized(int axis, float value);
    float normalized(int axis) const;
    // Moves the content without clamping (the bounce runs past an end).
    void shift(Vec2 delta);
    // Scrolls within bounds and returns the part of the delta the bounds refused.
    Vec2 scrollWithin(Vec2 delta);

    bool dragging_ = false;
    Vec2 travelled_{};
    std::vector<DragSample> samples_;
    Vec2 velocity_{};
    Vec2 bounce_{};          // how far past an end the content sits, in canvas units
    Vec2 bounceVelocity_{};  // its spring's speed
};

void registerUiWidgets(ComponentRegistry& registry);

}  // namespace platform
