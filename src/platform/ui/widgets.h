#pragma once
// Interface widgets: images, text labels, buttons and scroll views.
#include <string>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/op_binding.h"

namespace platform {

class UiImage : public Component {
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

class TextLabel : public Component {
  public:
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };
    void readFields(FieldReader& fields) override;
    std::string text;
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
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};
};

class ScrollView : public Component {
  public:
    void readFields(FieldReader& fields) override;
    // 0 shows the content's left (bottom) end, 1 its right (top) end.
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);
    void setVerticalNormalizedPosition(float value);
    // Moves the content by a canvas-space drag, within its bounds.
    void scrollBy(Vec2 delta);
    // Scrolls so that the widget is inside the viewport.
    void reveal(SceneObject& widget);

    Handle<SceneObject> content;
    bool horizontal = true;
    bool vertical = true;
    bool clipContent = true;
    Vec2 velocity{};  // flick speed in canvas units per second, decays each frame
    void update() override;

  private:
    void setNormalized(int axis, float value);
    float normalized(int axis) const;
};

void registerUiWidgets(ComponentRegistry& registry);

}  // namespace platform
