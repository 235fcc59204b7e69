#pragma once
// A start-up component with the splash's exit: writes the ad consent preference, sets up the
// ad layer and opens the main menu after a fixed delay.
#include "platform/scene/component.h"

class Loading : public platform::Component {
  public:
    void start() override;

    // Sets up the ad layer, then calls StarNextScene by name 7 s later.
    void Inialize();
    // Opens the main menu at once (not asynchronously).
    void StarNextScene();
    // Stores "1" (accept) or "0" (reject) under "NPA", then Inialize().
    void UserAccept();
    void UserReject();
};
