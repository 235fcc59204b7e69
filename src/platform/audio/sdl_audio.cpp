#include "platform/audio/sdl_audio.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/audio/mixer.h"
#include "platform/system/log.h"

namespace platform {
namespace {

// The window's sound: SDL's audio thread pulls each buffer from our mixer.
class SdlAudioDevice : public MixingAudioDevice {
  public:
    bool open(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = std::string("No audio device: ") + SDL_GetError();
            return false;
        }
        audioStarted_ = true;
        SDL_AudioSpec want{};
        want.freq = kMixRate;
        want.format = AUDIO_S16SYS;
        want.channels = kMixChannels;
        want.samples = 1024;
        want.callback = [](void* self, Uint8* stream, int length) {
            static_cast<SdlAudioDevice*>(self)->mixer().mix(
                reinterpret_cast<int16_t*>(stream),
                static_cast<size_t>(length) / (sizeof(int16_t) * kMixChannels));
        };
        want.userdata = this;
        // No changes allowed: SDL converts our format to whatever the hardware takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device_ == 0) {
            if (error) *error = std::string("No audio device: ") + SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    // Opened later on a thread: what plays meanwhile waits in the mixer.
    void openInBackground() {
        opener_ = std::thread([this] {
            std::string why;
            if (!open(&why)) {
                silent_ = true;
                mixer().stopAll();
                log::info("Playing without sound: " + why);
                // Without a device nothing needs SDL's audio: its thread that watches for sound
                // cards would otherwise wake up for as long as the game runs.
                if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
                audioStarted_ = false;
            }
        });
    }

    void play(uint64_t sourceId, const AudioClip& clip, float volume, bool loop) override {
        if (!silent_) MixingAudioDevice::play(sourceId, clip, volume, loop);
    }
    void playOneShot(uint64_t sourceId, const AudioClip& clip, float volume) override {
        if (!silent_) MixingAudioDevice::playOneShot(sourceId, clip, volume);
    }

    ~SdlAudioDevice() override {
        if (opener_.joinable()) opener_.join();
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

  private:
    SDL_AudioDeviceID device_ = 0;
    bool audioStarted_ = false;
    std::atomic<bool> silent_{false};
    std::thread opener_;
};

}  // namespace

std::unique_ptr<AudioDevice> makeSdlAudioDevice(std::string* error) {
    auto device = std::make_unique<SdlAudioDevice>();
    if (!device->open(error)) return nullptr;  // the device's destructor quits the subsystem
    return device;
}

BackgroundAudio makeSdlAudioDeviceOpenedLater() {
    auto device = std::make_unique<SdlAudioDevice>();
    SdlAudioDevice* raw = device.get();
    return {std::move(device), [raw] { raw->openInBackground(); }};
}

}  // namespace platform
