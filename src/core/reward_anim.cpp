/*
 * Turns four animation events into a lookup by object name and a play on that object's own audio
 * source; a failed lookup is logged and the event stays silent.
 */
#include "core/reward_anim.h"

#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/engine.h"
#include "platform/system/log.h"

void Reward_anim::sound1() {
    playSourceOf("d");
}

void Reward_anim::sound2() {
    playSourceOf("1");
}

void Reward_anim::sound3() {
    playSourceOf("treasure1");
}

void Reward_anim::sound42() {
    playSourceOf("treasure2");
}

void Reward_anim::playSourceOf(std::string_view objectName) {
    // Looked up afresh for each event, so no pointer is held to an object that may be destroyed.
    platform::SceneObject* object = engine().find(objectName);
    if (!object) {
        platform::log::error("Reward_anim: no active object named '" + std::string(objectName) +
                             "'");
        return;
    }
    auto* source = object->getComponent<platform::AudioSource>();
    if (!source) {
        platform::log::error("Reward_anim: object '" + object->path() + "' has no AudioSource");
        return;
    }
    source->play();
}
