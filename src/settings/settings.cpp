/*
 * Keeps the stored music and sound switches, the live volumes and the button images in step. On
 * start the stored values are applied without being written back; a press flips the stored value,
 * applies it and stores it only if applySwitch accepted it.
 */
#include "settings/settings.h"

#include "core/database.h"
#include "core/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/data/field_reader.h"
#include "platform/system/log.h"
#include "platform/ui/widgets.h"
#include "settings/switch_value.h"

namespace {

constexpr float kMusicOn = 0.5f;
constexpr float kSoundOn = 1.0f;

using SourceField = platform::Handle<platform::AudioSource> SoundManager::*;

// The member pointer picks which of the manager's sources to set. A missing manager or source is
// only logged, so applySwitch still updates the button and the press is still stored.
void setLiveVolume(SourceField source, float volume) {
    SoundManager* live = SoundManager::ins.get();
    platform::AudioSource* target = live ? (live->*source).get() : nullptr;
    if (!target) {
        platform::log::error("settings: no live sound manager to set the volume on");
        return;
    }
    target->setVolume(volume);
}

// Applies a stored switch value to the source and the button; false for any other value.
bool applySwitch(int value, SourceField source, float onVolume, platform::SceneObject* button) {
    if (value != 0 && value != 1) return false;
    const bool on = value == 0;
    setLiveVolume(source, on ? onVolume : 0);
    settings::showSwitch(button, on);
    return true;
}

}  // namespace

void settings::readFields(platform::FieldReader& fields) {
    fields.read("musicBtn", musicBtn);
    fields.read("SoundBtn", SoundBtn);
}

void settings::showSwitch(platform::SceneObject* button, bool on) {
    if (!button) return;
    // Only the image component is switched, not the object, because child 0 with the "off" look
    // hangs below it.
    if (auto* onLook = button->getComponent<platform::UiImage>()) onLook->setEnabled(on);
    platform::SceneObject* off = button->child(0);
    if (auto* offLook = off ? off->getComponent<platform::UiImage>() : nullptr)
        offLook->setEnabled(!on);
}

void settings::start() {
    applySwitch(Database::Music(), &SoundManager::Source_bg, kMusicOn, musicBtn.get());
    applySwitch(Database::Sounds(), &SoundManager::Source_clips, kSoundOn, SoundBtn.get());
}

void settings::Music() {
    const int flipped = flippedSwitch(Database::Music());
    // A value other than 0 or 1 ends here, before the database is touched.
    if (!applySwitch(flipped, &SoundManager::Source_bg, kMusicOn, musicBtn.get())) return;
    Database::setMusic(flipped);
}

void settings::Sound() {
    const int flipped = flippedSwitch(Database::Sounds());
    if (!applySwitch(flipped, &SoundManager::Source_clips, kSoundOn, SoundBtn.get())) return;
    Database::setSounds(flipped);
    // Switching off leaves the global pause alone and only sets the source's volume to 0.
    if (flipped == 0) platform::setAudioPaused(false);
}
