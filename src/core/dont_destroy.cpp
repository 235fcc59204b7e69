#include "core/dont_destroy.h"

#include "platform/engine.h"

void DontDestroy::awake() {
    engine().keepAlive(gameObject());
}
