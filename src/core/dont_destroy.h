#pragma once
// Keeps its object (and all its children) alive across every later scene load. It does not
// look for an earlier copy: loading its scene again keeps a second copy.
#include "platform/scene/component.h"

class DontDestroy : public platform::Component {
  public:
    void awake() override;
};
