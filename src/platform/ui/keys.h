#pragma once
// Key names as the scene reads them: the key's own name ("Z", "Tab", "F11", "Escape"), led by
// the modifiers held with it in a fixed order ("Ctrl+Z", "Ctrl+Shift+Z", "Shift+Tab"). A
// modifier key pressed alone has no chord of its own.
#include <string>
#include <string_view>

namespace platform {

struct KeyModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// Empty for the modifier keys themselves (their names end in "Ctrl", "Shift", "Alt" or "GUI").
std::string keyChord(std::string_view keyName, KeyModifiers modifiers);

}  // namespace platform
