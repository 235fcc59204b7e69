#pragma once
// A popup that opens with a short grow: each time its object turns active, its `panels` start a
// little smaller and grow to their own scale (the scale they had when the popup first opened,
// so opening it again mid-grow does not shrink it for good). Objects not listed, such as a
// full-screen dimmer, appear at once.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"

class PopIn : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void onEnable() override;

    std::vector<platform::Handle<platform::SceneObject>> panels;
    float from = 0.86f;  // share of the rest scale the panels start at
    float seconds = 0.16f;

  private:
    std::vector<platform::Vec3> rest_;
};
