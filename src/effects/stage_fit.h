#pragma once
// Keeps a model framed by whichever view the stage shows. The stage is zoomed by moving and
// scaling it; a model sits in it at one place for the wide view (head to feet between the top
// banner and the item strip) and another for the close view (her face above the strip). While
// the stage scales between the two views the model's layers glide between the two places, so
// both views frame her with their own numbers. Nothing is written while the stage keeps still.
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/math.h"

class StageFit : public platform::Component {
  public:
    void readFields(platform::FieldReader& fields) override;
    void start() override;
    void update() override;

    platform::Handle<platform::SceneObject> stage;
    // The stage's scale in each view, and where the model's layers sit (local position, uniform
    // scale) in it.
    float wideScale = 1;
    float closeScale = 2;
    platform::Vec3 wideAt{};
    platform::Vec3 closeAt{};
    float wideSize = 1;
    float closeSize = 1;

    // How far from the wide place (0) to the close place (1) a stage scale puts the layers.
    float blendFor(float stageScale) const;

  private:
    void fit(float stageScale);
    float fittedFor_ = -1;  // the stage scale the layers were last placed for
};
