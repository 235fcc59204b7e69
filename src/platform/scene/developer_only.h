#pragma once
// Marks an object as a developer tool: it hides itself when it first wakes unless the game runs
// in developer mode (`--dev`), so players never meet it.
#include "platform/scene/component.h"

namespace platform {

class DeveloperOnly : public Component {
  public:
    void awake() override;
};

}  // namespace platform
