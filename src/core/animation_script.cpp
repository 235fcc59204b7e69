/*
 * Answers two animation events by handing playSfx a pointer to the SoundManager member to play.
 */
#include "core/animation_script.h"

#include "core/sound_manager.h"

void Animation_script::sound1() {
    core::playSfx(&SoundManager::Vs_clip);
}

void Animation_script::sound2() {
    core::playSfx(&SoundManager::Playerselect_clip);
}
