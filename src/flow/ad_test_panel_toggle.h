#pragma once
// Opens and closes the main menu's developer ad test panel: on F12, from the "Ad test" button
// that only developer mode (`--dev`) shows, and from the panel's own close button.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

class AdTestPanelToggle : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void update() override;
    void Toggle();

    platform::Handle<platform::SceneObject> panel;
};
