#pragma once
// A model's idle blink: every few seconds the closed-eyelid layer shows for a moment. The pauses
// between blinks cycle through `pauses`, so a scene's two models blink out of step without
// drawing from the game's random numbers. A lid layer that something else has shown is left
// alone, and a lid layer this blink showed is hidden again even if the component stops.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class IdleBlink : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void onEnable() override;
    void onDisable() override;

    platform::Handle<platform::SceneObject> lids;
    std::vector<float> pauses{3.5f, 4.2f, 2.8f, 5.0f};
    float closedFor = 0.14f;

    bool closedByBlink() const { return closedByBlink_; }

  private:
    platform::Sequence blinking();
    void open();
    bool closedByBlink_ = false;
};
