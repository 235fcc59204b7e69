/*
 * Watches the stage's x scale every frame and, when it changes, places all child layers at a blend
 * of the wide and close settings. start does the first fit; fittedFor_ lets update skip unchanged
 * frames.
 */
#include "effects/stage_fit.h"

#include <algorithm>

#include "platform/data/field_reader.h"
#include "platform/scene/scene_object.h"

void StageFit::readFields(platform::FieldReader& fields) {
    fields.read("stage", stage);
    fields.read("wideScale", wideScale);
    fields.read("closeScale", closeScale);
    fields.read("wideAt", wideAt);
    fields.read("closeAt", closeAt);
    fields.read("wideSize", wideSize);
    fields.read("closeSize", closeSize);
}

float StageFit::blendFor(float stageScale) const {
    // Equal view scales would divide by zero, so the wide place is used.
    if (closeScale == wideScale) return 0;
    // With scales 1 and 2, a stage at 1.5 gives 0.5, and one at 2.3 is held at 1.
    return std::clamp((stageScale - wideScale) / (closeScale - wideScale), 0.0f, 1.0f);
}

void StageFit::start() {
    if (stage) fit(stage->localScale().x);
}

void StageFit::update() {
    if (!stage) return;
    const float s = stage->localScale().x;
    if (s != fittedFor_) fit(s);
}

void StageFit::fit(float stageScale) {
    fittedFor_ = stageScale;
    const float t = blendFor(stageScale);
    const platform::Vec3 at = wideAt + (closeAt - wideAt) * t;
    const float size = wideSize + (closeSize - wideSize) * t;
    for (const auto& layer : sceneObject()->children()) {
        layer->setLocalPosition(at);
        const platform::Vec3 was = layer->localScale();
        layer->setLocalScale({size, size, was.z});
    }
}
