/*
 * Restores a switch's knob from the stored preference on each enabling, and shows or hides a panel
 * object. The knob's position comes from Settings_script::knobTarget, which also supplies the end
 * of the slide, so a restored knob and a slid one rest at the same place.
 */
#include "settings/settings_knob.h"

#include <optional>

#include "platform/data/field_reader.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"
#include "platform/system/preference_store.h"
#include "settings/settings_script.h"

namespace {
std::optional<Settings_script::Row> rowNamed(const std::string& name) {
    if (name == "music") return Settings_script::Row::Music;
    if (name == "sound") return Settings_script::Row::Sound;
    if (name == "vibration") return Settings_script::Row::Vibration;
    return std::nullopt;
}
}  // namespace

void SettingsKnob::readFields(platform::FieldReader& fields) {
    fields.read("All", All);
    fields.read("row", row);
}

void SettingsKnob::onEnable() {
    const std::optional<Settings_script::Row> place = rowNamed(row);
    if (!place) {
        platform::log::error("SettingsKnob on '" + sceneObject()->path() + "': unknown row '" +
                             row + "'");
        return;
    }
    const int value = platform::preferences().getInt(All);
    // knobTarget takes every nonzero value as off, so without this check a stored 5 would move the
    // knob to the off side.
    if (value != 0 && value != 1) return;
    sceneObject()->setLocalPosition(Settings_script::knobTarget(*place, value));
}

void SettingsPopup::readFields(platform::FieldReader& fields) {
    fields.read("panel", panel);
}

void SettingsPopup::Open() {
    if (panel) panel->setActive(true);
}

void SettingsPopup::Close() {
    if (panel) panel->setActive(false);
}
