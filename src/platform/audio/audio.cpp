/*
 * Holds the one audio device of the program and the state of the sources that play through it. A
 * source notes its clip, volume and start time itself and sends commands to the device under its
 * own id. isPlaying is worked out from the engine's clock, so the device is never asked.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <atomic>

#include "platform/data/field_reader.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {
std::unique_ptr<AudioDevice>& deviceSlot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}
bool gPaused = false;
// Ids start at 1, which keeps them apart from the 0 that Mixer gives its one-shot voices.
std::atomic<uint64_t> gNextSourceId{1};
}  // namespace

AudioDevice& audioDevice() {
    return *deviceSlot();
}

void setAudioDevice(std::unique_ptr<AudioDevice> device) {
    // The slot is never left empty, as audioDevice dereferences it unchecked.
    deviceSlot() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void setAudioPaused(bool paused) {
    gPaused = paused;
    audioDevice().setPaused(paused);
}

bool audioPaused() {
    return gPaused;
}

AudioSource::AudioSource() : id_(gNextSourceId++) {}

AudioSource::~AudioSource() {
    if (playing_) audioDevice().stop(id_);
}

void AudioSource::readFields(FieldReader& fields) {
    fields.read("clip", clip_);
    float v = volume_;
    if (fields.read("volume", v)) volume_ = std::clamp(v, 0.0f, 1.0f);
    fields.read("loop", loop);
    fields.read("playOnAwake", playOnAwake);
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    audioDevice().setVolume(id_, volume_);
}

void AudioSource::play() {
    if (!clip_) return;
    playing_ = true;
    startedAt_ = engine().time();
    audioDevice().play(id_, *clip_, volume_, loop);
}

void AudioSource::stop() {
    if (!playing_) return;
    playing_ = false;
    audioDevice().stop(id_);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) return false;
    // A clip of 2 seconds started at time 10 counts as playing until just before 12; a looping one
    // until it is stopped.
    return loop || engine().time() - startedAt_ < clip_->duration;
}

void AudioSource::playOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) return;
    lastOneShot_ = clip;
    ++oneShots_;
    // The list covers one frame only and is emptied by the first one-shot of a later frame.
    if (engine().frameCount() != oneShotFrame_) {
        oneShotFrame_ = engine().frameCount();
        oneShotsThisFrame_.clear();
    }
    if (std::find(oneShotsThisFrame_.begin(), oneShotsThisFrame_.end(), clip) !=
        oneShotsThisFrame_.end())
        return;
    oneShotsThisFrame_.push_back(clip);
    audioDevice().playOneShot(id_, *clip, volume_ * volumeScale);
}

}  // namespace platform
