#pragma once
// Game controllers through SDL's game controller API. Each frame the connected controllers
// are read (new ones opened, unplugged ones closed: hot-plug) and every control newly pressed
// becomes the key the keyboard would give: the d-pad and the left stick move the focus
// ("Up", "Down", "Left", "Right"), A presses ("Return"), B goes back ("Escape"), the shoulder
// buttons step through the buttons ("Shift+Tab", "Tab") and Start presses too.
//
// A virtual controller (SDL's virtual joystick) stands in for a real one in play scripts and
// tests: pressVirtualPad attaches it on first use.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class EventSystem;

class Controllers {
  public:
    // Starts SDL's controller support; null with *error set when SDL cannot.
    static std::unique_ptr<Controllers> start(std::string* error);
    Controllers(const Controllers&) = delete;
    Controllers& operator=(const Controllers&) = delete;
    ~Controllers();

    // Reads every controller and queues the keys of the controls pressed since the last poll.
    void poll(EventSystem& input);
    size_t connected() const;

  private:
    Controllers() = default;
    struct Pad;
    std::vector<std::unique_ptr<Pad>> pads_;
    int pollCount_ = 0;
};

// Names of the virtual controller's controls: "up", "down", "left", "right" (d-pad), "a",
// "b", "start", "lb", "rb", and "stick-up", "stick-down", "stick-left", "stick-right" (the
// left stick pushed that way). Holds (down) or lets go of one; false with *error set for an
// unknown name or when SDL cannot attach the controller.
bool setVirtualPad(std::string_view control, bool down, std::string* error);
// Unplugs the virtual controller, if one is attached.
void detachVirtualPad();
bool virtualPadAttached();

}  // namespace platform
