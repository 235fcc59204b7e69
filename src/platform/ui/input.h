#pragma once
// The input event system: a pointer click goes to the topmost active widget that takes clicks;
// when that widget (or an ancestor) is a button, the button's object becomes the current
// selection and its bound operations run with their scene-set arguments.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/math.h"
#include "platform/ui/focus.h"

namespace platform {

class Button;
class ScrollView;
class Engine;
class SceneObject;

struct PointerEvent {
    enum class Kind { Down, Move, Up, Click, Wheel } kind;
    Vec2 position;  // canvas coordinates, y up from the bottom-left (see ui_layout.h)
    Vec2 wheel{};   // wheel steps for Kind::Wheel
};

// What a click at a point would reach.
struct HitResult {
    SceneObject* widget = nullptr;  // the topmost widget that takes clicks
    Button* button = nullptr;       // the button that would take the click, if any
};

// True when the object shows an enabled image or label that takes clicks.
bool takesClicks(const SceneObject& object);

class EventSystem {
  public:
    explicit EventSystem(Engine& engine) : engine_(engine), focus_(engine) {}

    SceneObject* currentSelection() const { return selected_.get(); }
    void setCurrentSelection(SceneObject* object);

    // Queued by the window or a play script; handled at the start of the next frame.
    void queue(PointerEvent event) { queue_.push_back(event); }
    void processQueued();

    HitResult hitTest(Vec2 canvasPoint) const;
    // Presses a button the way a click does.
    void press(Button& button);

    // Keys pressed since the last frame, by name ("F12", "Escape"); a component reads them in
    // its update.
    void queueKey(std::string name) { keyQueue_.push_back(std::move(name)); }
    bool keyPressed(std::string_view name) const;

    // The keyboard and controller focus; the keys of each frame reach it after the pointer.
    FocusNavigator& focus() { return focus_; }
    const FocusNavigator& focus() const { return focus_; }

    // Lets an overlay (the ad card) take pointer events before the scene sees them.
    void setInterceptor(std::function<bool(const PointerEvent&)> interceptor) {
        interceptor_ = std::move(interceptor);
    }
    bool hasInterceptor() const { return static_cast<bool>(interceptor_); }

    // The button under the pointer while it is held down (drawn with its pressed tint).
    Button* pressedButton() const;

  private:
    void handle(const PointerEvent& event);

    Engine& engine_;
    FocusNavigator focus_;
    Handle<SceneObject> selected_;
    std::vector<PointerEvent> queue_;
    std::vector<std::string> keyQueue_;
    std::vector<std::string> keysThisFrame_;
    std::function<bool(const PointerEvent&)> interceptor_;
    Handle<Button> pressed_;
    std::optional<Vec2> downAt_;
    Vec2 lastAt_{};
    Handle<ScrollView> dragScroll_;
    bool dragging_ = false;
};

}  // namespace platform
