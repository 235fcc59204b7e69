#pragma once
// The two steps every loading screen shares: the model's scale-in that ends by starting the
// bar, and the bar that fills in random steps until it is full. The splash and the loading
// scene differ only in what happens once the bar is full.
#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/sequence.h"
#include "platform/ui/widgets.h"

namespace flow {

// Shows the model and grows it to (1, 1, 0) over 3 s without waiting for it, shows the bar
// 3.1 s later and, 3.15 s after that, starts `barSequence` on the same owner. A missing model
// or bar skips its own step.
platform::Sequence scaleIn(platform::Component& owner,
                           platform::Handle<platform::SceneObject> character,
                           platform::Handle<platform::SceneObject> loadingBar,
                           std::function<platform::Sequence()> barSequence);

// Until the fill reads exactly 1: wait a random 0.01 to 0.4 s, then add a random 0.03 to 0.04
// (the image clamps to 1, so the bar lands on 1 exactly). Then runs `whenFull` once and ends.
platform::Sequence fillLoadingBar(platform::Component& owner,
                                  platform::Handle<platform::UiImage> fill,
                                  std::function<void()> whenFull);

}  // namespace flow
