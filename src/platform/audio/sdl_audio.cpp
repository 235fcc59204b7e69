#include "platform/audio/sdl_audio.h"

#include <SDL.h>

#include "platform/audio/mixer.h"

namespace platform {
namespace {

// The window's sound: SDL's audio thread pulls each buffer from our mixer.
class SdlAudioDevice : public MixingAudioDevice {
  public:
    bool open(std::string* error) {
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
            if (error) *error = SDL_GetError();
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    ~SdlAudioDevice() override {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

  private:
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioDevice> makeSdlAudioDevice(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("No audio device: ") + SDL_GetError();
        return nullptr;
    }
    auto device = std::make_unique<SdlAudioDevice>();
    std::string why;
    if (!device->open(&why)) {
        if (error) *error = "No audio device: " + why;
        return nullptr;  // the device's destructor quits the audio subsystem
    }
    return device;
}

}  // namespace platform
