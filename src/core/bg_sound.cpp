/*
 * Asks the engine, when the component starts, to keep its object.
 */
#include "core/bg_sound.h"

#include "platform/scene/engine.h"

void Bg_sound::start() {
    engine().keepAlive(sceneObject());
}
