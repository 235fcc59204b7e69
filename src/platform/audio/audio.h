#pragma once
// Audio sources and the device behind them. The device plays the sound; the source keeps the
// state game code reads (clip, volume, is-playing), so that the null device used headless and
// without a sound card shows the same state as a real one.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/data/assets.h"
#include "platform/scene/component.h"

namespace platform {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // A source id names one audio source's voice; a restart replaces its sound.
    virtual void play(uint64_t sourceId, const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(uint64_t sourceId) = 0;
    virtual void setVolume(uint64_t sourceId, float volume) = 0;
    virtual void playOneShot(uint64_t sourceId, const AudioClip& clip, float volume) = 0;
    virtual void setPaused(bool paused) = 0;
};

class NullAudioDevice : public AudioDevice {
  public:
    void play(uint64_t, const AudioClip&, float, bool) override {}
    void stop(uint64_t) override {}
    void setVolume(uint64_t, float) override {}
    void playOneShot(uint64_t, const AudioClip&, float) override {}
    void setPaused(bool) override {}
};

// The device every source plays through; a null device until the program sets another.
AudioDevice& audioDevice();
void setAudioDevice(std::unique_ptr<AudioDevice> device);
// The global audio pause.
void setAudioPaused(bool paused);
bool audioPaused();

class AudioSource : public Component {
  public:
    AudioSource();
    ~AudioSource() override;
    void readFields(FieldReader& fields) override;
    void awake() override;
    void onDisable() override;

    const AudioClip* clip() const { return clip_; }
    void setClip(const AudioClip* clip) { clip_ = clip; }
    float volume() const { return volume_; }
    void setVolume(float volume);
    // Starts the clip from the beginning (a playing clip restarts).
    void play();
    void stop();
    bool isPlaying() const;
    // Plays a clip once over whatever plays; the source's clip is not changed. The same clip
    // started again on this source in the same frame is heard once (a panel of slots each
    // asking for the select sound must not stack into a distorted blast); it still counts.
    void playOneShot(const AudioClip* clip, float volumeScale = 1);
    // The clip of the last one-shot and how many one-shots were started (tests read these).
    const AudioClip* lastOneShot() const { return lastOneShot_; }
    int oneShotCount() const { return oneShots_; }

    bool loop = false;
    bool playOnAwake = false;

  private:
    uint64_t id_;
    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    bool playing_ = false;
    double startedAt_ = 0;
    const AudioClip* lastOneShot_ = nullptr;
    int oneShots_ = 0;
    uint64_t oneShotFrame_ = 0;
    std::vector<const AudioClip*> oneShotsThisFrame_;
};

}  // namespace platform
