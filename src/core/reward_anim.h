#pragma once
// Animation events of the reward animation: each plays the own audio source of an active
// object found by name ("d", "1", "treasure1", "treasure2"), not through the sound manager.
#include <string_view>

#include "platform/scene/component.h"

class Reward_anim : public platform::Component {
  public:
    void sound1();
    void sound2();
    void sound3();
    void sound42();

  private:
    void playSourceOf(std::string_view objectName);
};
