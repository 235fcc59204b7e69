/*
 * Asks the engine to keep the object as early as awake.
 */
#include "core/dont_destroy.h"

#include "platform/scene/engine.h"

void DontDestroy::awake() {
    engine().keepAlive(sceneObject());
}
