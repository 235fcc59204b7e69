/*
 * Runs as a coroutine that steps once a frame and asks the handle for the view again at each step,
 * so nothing holds a raw pointer across a wait.
 */
#include "dressup/auto_scroll.h"

#include <algorithm>

#include "platform/scene/engine.h"

namespace dressup {

platform::Sequence autoScroll(platform::Handle<platform::ScrollView> view, ScrollAxis axis,
                              float startPosition, float endPosition, float duration) {
    co_await platform::wait(0.5);
    float t = 0;
    do {
        // With a duration of 2 and frames of 0.5 s, t runs 0.25, 0.5, 0.75, 1.
        t += static_cast<float>(platform::Engine::current().deltaTime()) / duration;
        const float position =
            startPosition + (endPosition - startPosition) * std::clamp(t, 0.0f, 1.0f);
        if (platform::ScrollView* scroll = view.get()) {
            if (axis == ScrollAxis::Vertical) {
                scroll->setVerticalNormalizedPosition(position);
            } else {
                scroll->setHorizontalNormalizedPosition(position);
            }
        }
        co_await platform::nextFrame();
    } while (t < 1);
}

}  // namespace dressup
