#pragma once
// Keyboard and controller play: a focus ring on one of the buttons a player could click now,
// moved by the arrow keys (to the nearest button that way), Tab and Shift+Tab (in reading
// order: rows from the top, then left to right), pressed by Return, Space or the keypad's
// Enter the way a click presses it. Escape presses the topmost reachable button marked
// `cancel` in the scene: a popup's close or "no" button, or a screen's own way back. A
// full-screen ad takes these keys first: Return, Space and Escape press its close button.
//
// Reachable buttons are the enabled, interactable buttons that a click at their centre would
// reach, so a popup's dimmer leaves only the popup's own buttons. A button in a scroll view
// counts when nothing outside the view covers it; focusing it scrolls it into view.
#include <string_view>
#include <vector>

#include "platform/scene/handle.h"
#include "platform/scene/math.h"

namespace platform {

class Button;
class Engine;

class FocusNavigator {
  public:
    explicit FocusNavigator(Engine& engine) : engine_(engine) {}

    // The reachable buttons in reading order.
    std::vector<Button*> reachable() const;
    // Handles a navigation key; false when the key is not one (it is left to the scene).
    bool handleKey(std::string_view key);
    // Keeps the focus on a reachable button while the ring is shown: when a popup opens or
    // closes, the focus goes back to where it was before, else to the first reachable button.
    void refresh();

    Button* focused() const { return focused_.get(); }
    // Puts the focus on `button` (scrolling it into view) and shows the ring.
    void focusOn(Button* button) {
        shown_ = true;
        focus(button);
    }
    // The ring shows from the first navigation key until the pointer is used.
    bool ringShown() const { return shown_ && focused_; }
    void hideRing() { shown_ = false; }
    // The canvas rectangle the ring is drawn around, when it is shown.
    bool ringRect(Rect* out) const;

  private:
    struct Reach {
        Button* button;
        Vec2 centre;
        size_t drawIndex;
    };
    // The reachable buttons in reading order; with `only`, that button alone if reachable.
    std::vector<Reach> collect(const Button* only = nullptr) const;
    void focus(Button* button);
    bool pressCancel(const std::vector<Reach>& all);

    Engine& engine_;
    Handle<Button> focused_;
    // Buttons that lost the focus to a popup over them, most recent last.
    std::vector<Handle<Button>> covered_;
    bool shown_ = false;
};

}  // namespace platform
