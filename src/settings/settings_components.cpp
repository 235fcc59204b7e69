/*
 * Ties the settings classes and the sound manager to string names in the one shared component
 * registry, along with the methods that can be reached on them by name. Renaming a string here
 * breaks whatever refers to it by the old name.
 */
#include "settings/settings_components.h"

#include <string>

#include "core/sound_manager.h"
#include "platform/scene/component_registry.h"
#include "settings/settings.h"
#include "settings/settings_knob.h"
#include "settings/settings_script.h"

void registerSettingsComponents() {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::instance();
    registry.add<settings>("settings").op("Music", &settings::Music).op("Sound", &settings::Sound);
    using Move = void (Settings_script::*)(const std::string&);
    // PopUpAnimation has two overloads, so its address alone would be ambiguous; the cast to Move
    // picks the one taking a scene path and leaves the coroutine unbound.
    registry.add<Settings_script>("Settings_script")
        .op("Music", &Settings_script::Music)
        .op("Sound", &Settings_script::Sound)
        .op("Vibration", &Settings_script::Vibration)
        .op("MovementOn", &Settings_script::MovementOn)
        .op("MovementOff", &Settings_script::MovementOff)
        .op("SMovementOn", &Settings_script::SMovementOn)
        .op("SMovementOff", &Settings_script::SMovementOff)
        .op("VMovementOn", &Settings_script::VMovementOn)
        .op("VMovementOff", &Settings_script::VMovementOff)
        .op("Sound_btn", &Settings_script::Sound_btn)
        .op("PopUpAnimation", static_cast<Move>(&Settings_script::PopUpAnimation));
    // No operations: the knob does its work in onEnable.
    registry.add<SettingsKnob>("SettingsKnob");
    registry.add<SettingsPopup>("SettingsPopup")
        .op("Open", &SettingsPopup::Open)
        .op("Close", &SettingsPopup::Close);
    // The sliding switches store the same keys the sound manager reads; binding its two
    // switch operations after a slide applies the new value to the live sources at once.
    registry.add<SoundManager>("SoundManager")
        .op("Music", &SoundManager::Music)
        .op("Sound", &SoundManager::Sound);
}
