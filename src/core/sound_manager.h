#pragma once
// The one sound component of a run: a background source (child 0) and an effects source
// (child 1), the named clips the screens play, and the music and sound switches applied to
// the live instance's sources. Every caller goes through SoundManager::ins; the safe way from
// a screen is core::playSfx(&SoundManager::select_clip), which does nothing while no sound
// manager is alive or the clip is unset.
#include <vector>

#include "platform/audio/audio.h"
#include "platform/data/assets.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class SoundManager : public platform::Component {
  public:
    // The first live sound manager; a later one never replaces a live one: it removes its
    // own object at its start.
    static platform::Handle<SoundManager> ins;
    platform::Handle<platform::AudioSource> Source_bg;
    platform::Handle<platform::AudioSource> Source_clips;
    const platform::AudioClip* Play_clip = nullptr;
    const platform::AudioClip* select_clip = nullptr;
    const platform::AudioClip* loading_clip = nullptr;
    const platform::AudioClip* player_clip = nullptr;
    const platform::AudioClip* Playerselect_clip = nullptr;
    const platform::AudioClip* Selectoption_clip = nullptr;
    const platform::AudioClip* selectCategoryDressup_clip = nullptr;
    const platform::AudioClip* CharacterZomIn_clip = nullptr;
    const platform::AudioClip* CharacterZomout_clip = nullptr;
    const platform::AudioClip* particle_clip = nullptr;
    const platform::AudioClip* opponentcharacter_clip = nullptr;
    const platform::AudioClip* score_clip = nullptr;
    const platform::AudioClip* Gamewin_clip = nullptr;
    const platform::AudioClip* particles_clip = nullptr;
    const platform::AudioClip* Claim_clip = nullptr;
    const platform::AudioClip* panelopen_clip = nullptr;
    const platform::AudioClip* popupopen_clip = nullptr;
    const platform::AudioClip* Vs_clip = nullptr;
    std::vector<const platform::AudioClip*> taskCommentClips;

    void readFields(platform::FieldReader& fields) override;
    void start() override;

    // Once on Source_clips; overlapping plays mix. A null clip or absent source does nothing.
    void PlaySFX(const platform::AudioClip* audioClip);
    // Once on Source_bg (the background source) with a volume scale.
    void PlaySFX(const platform::AudioClip* audioClip, float vol);
    // Replaces the background clip, sets its volume and starts it.
    void ChangeBG_Clip(const platform::AudioClip* audioClip, float vol);
    // Apply Database::Music() to ins's Source_bg and Database::Sounds() to ins's Source_clips:
    // 0 = on (0.5 / 1.0), 1 = off (0); any other value changes nothing and logs nothing.
    void Music();
    void Sound();
};

namespace core {

// Plays the named clip of the live sound manager once on its effects source; nothing when no
// sound manager is alive or the clip is unset.
void playSfx(const platform::AudioClip* SoundManager::*clip);

}  // namespace core
