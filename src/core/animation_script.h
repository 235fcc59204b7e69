#pragma once
// Animation events of the versus show: the sting and the player-pick sound.
#include "platform/scene/component.h"

class Animation_script : public platform::Component {
  public:
    // The live sound manager's Vs_clip.
    void sound1();
    // The live sound manager's Playerselect_clip.
    void sound2();
};
