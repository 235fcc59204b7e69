/*
 * On awake, deactivates its whole object unless the engine runs in developer mode.
 */
#include "platform/scene/developer_only.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform {

void DeveloperOnly::awake() {
    if (!engine().developerMode()) sceneObject()->setActive(false);
}

}  // namespace platform
