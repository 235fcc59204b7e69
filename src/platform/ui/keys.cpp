/*
 * Builds the chord text for one key press, so "Tab" with shift and alt held gives "Shift+Alt+Tab".
 */
#include "platform/ui/keys.h"

namespace platform {

std::string keyChord(std::string_view keyName, KeyModifiers modifiers) {
    if (keyName.empty()) return {};
    for (std::string_view modifier : {"Ctrl", "Shift", "Alt", "GUI"}) {
        // The length test comes first because substr would throw on a start that wrapped below
        // zero.
        if (keyName.size() >= modifier.size() &&
            keyName.substr(keyName.size() - modifier.size()) == modifier)
            return {};
    }
    std::string chord;
    if (modifiers.ctrl) chord += "Ctrl+";
    if (modifiers.shift) chord += "Shift+";
    if (modifiers.alt) chord += "Alt+";
    chord += keyName;
    return chord;
}

}  // namespace platform
