#pragma once
// Scene 3, the challenge selection: the wedding challenge, the bridal challenge and home, each
// through the loading scene.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/handle.h"

class MainSelection : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;

    void WeddingFun();
    void BridalFun();
    void Home();

    platform::Handle<platform::GameObject> CoinsBar;
};
