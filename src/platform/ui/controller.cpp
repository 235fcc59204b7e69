/*
 * Turns controller input into key names on the EventSystem's queue by asking SDL for each pad's
 * state and comparing it with what that pad showed at the last poll. start() brings up SDL's
 * controller support; poll() then closes pads that are gone, opens new ones and queues a key on
 * each change from released to pushed. The virtual controller is file-wide state outside the
 * Controllers class: setVirtualPad writes to an SDL joystick, which poll() finds and reads like a
 * plugged-in one. The Controllers destructor detaches it as well.
 */
#include "platform/ui/controller.h"

#include <SDL.h>

#include <array>
#include <cstdlib>

#include "platform/scene/scene_object.h"
#include "platform/system/log.h"
#include "platform/ui/input.h"

namespace platform {
namespace {

// The stick counts as pushed beyond this, and as back once inside half of it.
constexpr Sint16 kStickPush = 16000;

struct Mapping {
    SDL_GameControllerButton button;
    const char* key;
};
// Pad::held runs parallel to this table, so a row's index is also the index of its held flag. A
// and Start share a key but have separate flags, so each queues "Return" on its own press.
constexpr std::array<Mapping, 9> kButtons{{{SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
                                           {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
                                           {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
                                           {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
                                           {SDL_CONTROLLER_BUTTON_A, "Return"},
                                           {SDL_CONTROLLER_BUTTON_B, "Escape"},
                                           {SDL_CONTROLLER_BUTTON_START, "Return"},
                                           {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Shift+Tab"},
                                           {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Tab"}}};

// These two are set together by setVirtualPad and cleared together by detachVirtualPad; a non-null
// virtualJoystick is the test for being attached.
int virtualIndex = -1;  // device index of the attached virtual controller
SDL_Joystick* virtualJoystick = nullptr;

}  // namespace

// One open controller and its controls as of the last poll, without which a held button would look
// like a new press every frame.
struct Controllers::Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::array<bool, kButtons.size()> held{};
    int stickX = 0, stickY = 0;  // -1, 0 or 1 as last seen
};

std::unique_ptr<Controllers> Controllers::start(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = std::string("SDL could not start game controllers: ") + SDL_GetError();
        return nullptr;
    }
    // Read by polling: the window's event loop need not pass controller events on.
    SDL_GameControllerEventState(SDL_IGNORE);
    // With both event states ignored, SDL does not refresh controllers by itself, so the
    // SDL_GameControllerUpdate call in poll() is what brings in new readings.
    SDL_JoystickEventState(SDL_IGNORE);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Controllers>(new Controllers());
}

Controllers::~Controllers() {
    // Pads are closed while the subsystem still runs; their handles mean nothing once it has quit.
    for (auto& pad : pads_) SDL_GameControllerClose(pad->controller);
    pads_.clear();
    detachVirtualPad();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Shuts SDL down fully only when no subsystem is left running, so a window that still uses SDL
    // keeps it.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

size_t Controllers::connected() const {
    return pads_.size();
}

void Controllers::poll(EventSystem& input) {
    // With nothing plugged in, a look for a new controller now and then is enough: a still
    // screen need not ask every frame.
    constexpr int kFramesBetweenLooks = 15;
    // The count advances only while no pad is known, as the && chain stops earlier otherwise. It
    // looks at counts 0, 15, 30 and so on, so the very first poll does look.
    if (pads_.empty() && !virtualPadAttached() && pollCount_++ % kFramesBetweenLooks != 0) return;
    SDL_GameControllerUpdate();
    // Unplugged controllers go; newly plugged ones are opened.
    for (auto it = pads_.begin(); it != pads_.end();) {
        if (SDL_GameControllerGetAttached((*it)->controller)) {
            ++it;
            continue;
        }
        // SDL may have no name for the device, and building a string from a null pointer is
        // undefined, hence the "?".
        log::info(std::string("Controller unplugged: ") +
                  (SDL_GameControllerName((*it)->controller)
                       ? SDL_GameControllerName((*it)->controller)
                       : "?"));
        SDL_GameControllerClose((*it)->controller);
        it = pads_.erase(it);
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The index i can shift as devices come and go, while the instance id stays with a device
        // as long as it is plugged in, so open pads are recognised by id.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        bool open = false;
        for (const auto& pad : pads_) open = open || pad->id == id;
        if (open) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        auto pad = std::make_unique<Pad>();
        pad->controller = controller;
        pad->id = id;
        // Controls held while it was plugged in are not presses.
        for (size_t b = 0; b < kButtons.size(); ++b)
            pad->held[b] = SDL_GameControllerGetButton(controller, kButtons[b].button) != 0;
        log::info(std::string("Controller plugged in: ") +
                  (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?"));
        pads_.push_back(std::move(pad));
    }

    // Two thresholds keep a stick hovering near the limit from queuing key after key. From rest,
    // 9000 gives 0 and 17000 gives 1; falling back to 9000 then still gives 1, and only 8000 or
    // less lets go.
    auto direction = [](Sint16 value, int was) {
        if (value > kStickPush || (was > 0 && value > kStickPush / 2)) return 1;
        if (value < -kStickPush || (was < 0 && value < -kStickPush / 2)) return -1;
        return 0;
    };
    for (auto& pad : pads_) {
        for (size_t b = 0; b < kButtons.size(); ++b) {
            const bool down = SDL_GameControllerGetButton(pad->controller, kButtons[b].button) != 0;
            // Only the change from up to down queues a key, so holding a button gives one key and
            // no repeats.
            if (down && !pad->held[b]) input.queueKey(kButtons[b].key);
            pad->held[b] = down;
        }
        const int x = direction(
            SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_LEFTX), pad->stickX);
        const int y = direction(
            SDL_GameControllerGetAxis(pad->controller, SDL_CONTROLLER_AXIS_LEFTY), pad->stickY);
        // A stick swung from left straight to right queues "Right" without having to rest in
        // between. A diagonal push can queue two keys in one poll, the sideways one first.
        if (x != 0 && x != pad->stickX) input.queueKey(x > 0 ? "Right" : "Left");
        if (y != 0 && y != pad->stickY) input.queueKey(y > 0 ? "Down" : "Up");  // y grows down
        pad->stickX = x;
        pad->stickY = y;
    }
}

bool setVirtualPad(std::string_view control, bool down, std::string* error) {
    struct Named {
        std::string_view name;
        int button;  // SDL_GameControllerButton, or -1 for the stick
        SDL_GameControllerAxis axis;
        // The axis value while held, well past kStickPush; button rows leave it at 0.
        Sint16 pushed;
    };
    static constexpr std::array<Named, 13> kControls{{
        {"up", SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_INVALID, 0},
        {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_INVALID, 0},
        {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_INVALID, 0},
        {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_INVALID, 0},
        {"a", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID, 0},
        {"b", SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID, 0},
        {"start", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID, 0},
        {"lb", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_AXIS_INVALID, 0},
        {"rb", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_AXIS_INVALID, 0},
        {"stick-up", -1, SDL_CONTROLLER_AXIS_LEFTY, -32767},
        {"stick-down", -1, SDL_CONTROLLER_AXIS_LEFTY, 32767},
        {"stick-left", -1, SDL_CONTROLLER_AXIS_LEFTX, -32767},
        {"stick-right", -1, SDL_CONTROLLER_AXIS_LEFTX, 32767},
    }};
    const Named* named = nullptr;
    for (const Named& n : kControls) {
        if (n.name == control) named = &n;
    }
    // The name is checked before anything is attached, so a misspelt one leaves no virtual
    // controller behind.
    if (!named) {
        if (error)
            *error = "unknown controller control " + std::string(control) +
                     " (up, down, left, right, a, b, start, lb, rb, stick-up, stick-down, "
                     "stick-left, stick-right)";
        return false;
    }
    if (!virtualJoystick) {
        if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
            if (error) *error = "game controllers are not started";
            return false;
        }
        // The device gets as many axes and buttons as SDL's controller enums have, so the enum
        // values in kControls can be used directly as its axis and button numbers.
        virtualIndex =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        if (virtualIndex < 0) {
            if (error)
                *error =
                    std::string("SDL could not attach a virtual controller: ") + SDL_GetError();
            return false;
        }
        virtualJoystick = SDL_JoystickOpen(virtualIndex);
        if (!virtualJoystick) {
            if (error)
                *error =
                    std::string("SDL could not open the virtual controller: ") + SDL_GetError();
            // A joystick that cannot be opened is detached again, so the next call starts from
            // nothing attached.
            SDL_JoystickDetachVirtual(virtualIndex);
            virtualIndex = -1;
            return false;
        }
    }
    if (named->button >= 0) {
        SDL_JoystickSetVirtualButton(virtualJoystick, named->button, down ? 1 : 0);
    } else {
        // Letting go centres the whole axis: releasing "stick-up" also ends a "stick-down" still
        // held, as both write the same one.
        SDL_JoystickSetVirtualAxis(virtualJoystick, named->axis, down ? named->pushed : 0);
    }
    return true;
}

bool virtualPadAttached() {
    return virtualJoystick != nullptr;
}

void detachVirtualPad() {
    if (!virtualJoystick) return;
    // The handle is closed while its device still exists, then the device itself goes.
    SDL_JoystickClose(virtualJoystick);
    virtualJoystick = nullptr;
    SDL_JoystickDetachVirtual(virtualIndex);
    virtualIndex = -1;
}

}  // namespace platform
