#pragma once
// The main menu's way into the lookbook, through the loading scene like every other screen.
#include "platform/scene/component.h"

class LookbookDoor : public platform::Component {
  public:
    void Open();
};
