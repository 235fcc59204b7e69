#pragma once
// Holds the chest's animator for the scene; no code of its own.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/sprites/animation.h"

class ChestItem : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    platform::Handle<platform::Animator> mAni;
};
