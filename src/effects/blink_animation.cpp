/*
 * Plays sprite frames on a timer through sequences that wait before each frame, so the first
 * change comes one interval after the start. The forward pass draws on this object's own image and
 * starts a fresh pass when looping; the backward pass draws on an object found by name. Passes
 * share animArray and time but keep their own position in it.
 */
#include "effects/blink_animation.h"

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"
#include "platform/ui/widgets.h"

void BlinkAnimation::readFields(platform::FieldReader& fields) {
    fields.read("animArray", animArray);
    fields.read("time", time);
    fields.read("loop", loop);
}

void BlinkAnimation::start() {
    startSequence(waitforAnim());
}

void BlinkAnimation::statCardAnimation() {
    startSequence(waitforAnim());
}

void BlinkAnimation::repeatAnimation(std::string name) {
    // The sequence outlives this call, so it takes its own copy of the name.
    startSequence(repeatAnimation2(std::move(name)));
}

platform::Sequence BlinkAnimation::waitforAnim() {
    size_t i = 0;
    while (i < animArray.size()) {
        co_await platform::wait(time);
        if (i >= animArray.size()) break;  // the frames may have been replaced meanwhile
        if (auto* image = getComponent<platform::UiImage>()) image->setSprite(animArray[i]);
        ++i;
    }
    if (!loop) co_return;
    if (animArray.empty()) {
        // Restarting would spin without ever waiting: the loop ends here instead.
        platform::log::error("BlinkAnimation on " + sceneObject()->path() +
                             " has no frames to loop; the flip-book stops");
        co_return;
    }
    startSequence(waitforAnim());
}

platform::Sequence BlinkAnimation::repeatAnimation2(std::string name) {
    bool reported = false;
    // The test runs before the decrement, so three frames give 2, 1, 0 and an empty array gives no
    // pass at all.
    for (size_t i = animArray.size(); i-- > 0;) {
        co_await platform::wait(time);
        // If the array shrank during the wait, the indexes past its new end are passed over.
        if (i >= animArray.size()) continue;
        // Looked up anew every frame: the named object may come and go during the pass.
        platform::SceneObject* target = engine().find(name);
        auto* image = target ? target->getComponent<platform::UiImage>() : nullptr;
        if (!image) {
            if (!reported) {
                platform::log::error("BlinkAnimation found no active object '" + name +
                                     "' with an image; its frames are skipped");
                reported = true;
            }
            continue;
        }
        image->setSprite(animArray[i]);
    }
}
