/*
 * Coroutines that run on the component passed as owner and pace a loading screen with timed waits.
 * Handles and callbacks are taken by value, so they live in the coroutine frame across the waits.
 * The owner is only a reference and has to outlive the sequence.
 */
#include "flow/loading_steps.h"

#include "platform/scene/engine.h"
#include "platform/scene/tween.h"

namespace flow {

platform::Sequence scaleIn(platform::Component& owner,
                           platform::Handle<platform::SceneObject> character,
                           platform::Handle<platform::SceneObject> loadingBar,
                           std::function<platform::Sequence()> barSequence) {
    if (platform::SceneObject* model = character.get()) {
        model->setActive(true);
        owner.engine().tweens().scale(*model, {1, 1, 0}, 3, platform::Ease::Linear);
    }
    // The tween takes 3 s, so the bar appears 0.1 s after the model has reached its full size.
    co_await platform::wait(3.1);
    if (platform::SceneObject* bar = loadingBar.get()) bar->setActive(true);
    co_await platform::wait(3.15);
    owner.startSequence(barSequence());
}

platform::Sequence fillLoadingBar(platform::Component& owner,
                                  platform::Handle<platform::UiImage> fill,
                                  std::function<void()> whenFull) {
    platform::Random& random = owner.engine().random();
    while (fill) {
        if (fill->fillAmount() == 1.0f) {
            whenFull();
            co_return;
        }
        co_await platform::wait(random.range(0.01f, 0.4f));
        // The image can go away during the wait, so the handle is tested again before use; in that
        // case `whenFull` is not run.
        if (!fill) co_return;
        // From an empty bar this takes about 25 steps at 0.04 each, or 34 at 0.03.
        fill->setFillAmount(fill->fillAmount() + random.range(0.03f, 0.04f));
    }
}

}  // namespace flow
