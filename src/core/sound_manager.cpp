/*
 * Keeps one live sound component, plays clips on its two sources and applies the stored music and
 * sound switches as source volumes. The first instance to start claims ins and finds its sources
 * in its children; a later one only reapplies the switches and destroys its own object. Screens
 * reach the live instance through playSfx, which ends in PlaySFX on the effects source.
 */
#include "core/sound_manager.h"

#include <string>

#include "core/database.h"
#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/system/log.h"

platform::Handle<SoundManager> SoundManager::ins;

namespace {
// A missing child or source is logged and gives an empty handle, which the methods below test
// before use.
platform::Handle<platform::AudioSource> sourceOfChild(platform::SceneObject& object, size_t index) {
    platform::SceneObject* child = object.child(index);
    auto* source = child ? child->getComponent<platform::AudioSource>() : nullptr;
    if (!source) {
        platform::log::error("SoundManager on '" + object.path() + "': child " +
                             std::to_string(index) + " has no AudioSource");
    }
    return platform::Handle<platform::AudioSource>(source);
}
}  // namespace

void SoundManager::readFields(platform::FieldReader& fields) {
    fields.read("Play_clip", Play_clip);
    fields.read("select_clip", select_clip);
    fields.read("loading_clip", loading_clip);
    fields.read("player_clip", player_clip);
    fields.read("Playerselect_clip", Playerselect_clip);
    fields.read("Selectoption_clip", Selectoption_clip);
    fields.read("selectCategoryDressup_clip", selectCategoryDressup_clip);
    fields.read("CharacterZomIn_clip", CharacterZomIn_clip);
    fields.read("CharacterZomout_clip", CharacterZomout_clip);
    fields.read("particle_clip", particle_clip);
    fields.read("opponentcharacter_clip", opponentcharacter_clip);
    fields.read("score_clip", score_clip);
    fields.read("Gamewin_clip", Gamewin_clip);
    fields.read("particles_clip", particles_clip);
    fields.read("Claim_clip", Claim_clip);
    fields.read("panelopen_clip", panelopen_clip);
    fields.read("popupopen_clip", popupopen_clip);
    fields.read("Vs_clip", Vs_clip);
    fields.read("taskCommentClips", taskCommentClips);
}

void SoundManager::start() {
    // Once the claimed instance is gone the handle is empty, and the next one to start takes over.
    if (!ins) ins = platform::Handle<SoundManager>(this);
    if (ins.get() != this) {
        // Another scene's copy (scene 0 loaded again, or a scene that carries its own): the live
        // one stays. This one applies the switches to it, as every start does, and removes its
        // object, which would otherwise be kept alive and pile up with every visit.
        if (auto* bg = sceneObject()->child(0)) {
            if (auto* source = bg->getComponent<platform::AudioSource>()) source->stop();
        }
        // Both act on the sources of ins, not of this, so the copy can call them for the live
        // instance.
        Music();
        Sound();
        engine().destroy(sceneObject());
        return;
    }
    // The handles must be filled before Music and Sound run, since those skip an absent source and
    // would leave its volume unset.
    Source_bg = sourceOfChild(*sceneObject(), 0);
    Source_clips = sourceOfChild(*sceneObject(), 1);
    Music();
    Sound();
}

void SoundManager::PlaySFX(const platform::AudioClip* audioClip) {
    if (!audioClip || !Source_clips) return;
    Source_clips->playOneShot(audioClip);
}

void SoundManager::PlaySFX(const platform::AudioClip* audioClip, float vol) {
    if (!audioClip || !Source_bg) return;
    Source_bg->playOneShot(audioClip, vol);
}

void SoundManager::ChangeBG_Clip(const platform::AudioClip* audioClip, float vol) {
    if (!Source_bg) return;
    Source_bg->setClip(audioClip);
    Source_bg->setVolume(vol);
    // Comes last, so playback starts with the new clip at the new volume.
    Source_bg->play();
}

void SoundManager::Music() {
    SoundManager* live = ins.get();
    platform::AudioSource* source = live ? live->Source_bg.get() : nullptr;
    switch (Database::Music()) {
        case 0:
            if (source) source->setVolume(0.5f);
            platform::log::info("sound3");
            break;
        case 1:
            // Volume 0 mutes without stopping the source, so switching music on again needs no new
            // play call.
            if (source) source->setVolume(0);
            platform::log::info("sound1");
            break;
        default:
            break;
    }
}

void SoundManager::Sound() {
    SoundManager* live = ins.get();
    platform::AudioSource* source = live ? live->Source_clips.get() : nullptr;
    switch (Database::Sounds()) {
        case 0:
            if (source) source->setVolume(1.0f);
            platform::log::info("sound2");
            break;
        case 1:
            if (source) source->setVolume(0);
            platform::log::info("sound4");
            break;
        default:
            break;
    }
}

namespace core {

void playSfx(const platform::AudioClip* SoundManager::*clip) {
    SoundManager* live = SoundManager::ins.get();
    if (!live || !clip) return;
    // The member pointer is resolved on the live instance at call time, so a caller names a clip
    // without holding an instance. An unset clip arrives as null and PlaySFX drops it.
    live->PlaySFX(live->*clip);
}

}  // namespace core
