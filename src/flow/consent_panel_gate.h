#pragma once
// Shows the splash's consent panel only until the player has accepted once: a stored "accept"
// of 1 hides the panel before the first frame is drawn.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

class ConsentPanelGate : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void awake() override;

    platform::Handle<platform::SceneObject> panel;
};
