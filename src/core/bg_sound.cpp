#include "core/bg_sound.h"

#include "platform/engine.h"

void Bg_sound::start() {
    engine().keepAlive(gameObject());
}
