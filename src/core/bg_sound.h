#pragma once
// Sits on the sound manager's object and keeps it alive across scene loads; plays nothing.
#include "platform/scene/component.h"

class Bg_sound : public platform::Component {
  public:
    void start() override;
};
