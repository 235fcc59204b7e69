#pragma once
// Puts a sliding switch's knob where the stored switch says whenever the panel opens, so that
// the main menu's panel shows what the player chose last (in any panel, in any earlier run).
// `All` is the key the row's button passes; `row` is "music", "sound" or "vibration".
// A stored value other than 0 and 1 leaves the knob where it is.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

class SettingsKnob : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void onEnable() override;

    std::string All;
    std::string row;
};

// Opens and closes the main menu's settings panel.
class SettingsPopup : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void Open();
    void Close();

    platform::Handle<platform::SceneObject> panel;
};
