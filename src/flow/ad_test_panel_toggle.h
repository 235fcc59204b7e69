#pragma once
// Opens and closes the main menu's ad test panel. Bound to a small button in the menu's corner
// until the program routes the F12 key to Toggle.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/handle.h"

class AdTestPanelToggle : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void Toggle();

    platform::Handle<platform::GameObject> panel;
};
