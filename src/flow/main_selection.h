#pragma once
// Scene 3, the challenge selection: the wedding challenge, the bridal challenge and home, each
// through the loading scene.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"

class MainSelection : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    void WeddingFun();
    void BridalFun();
    void Home();

    platform::Handle<platform::SceneObject> CoinsBar;
};
