#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/system/log.h"

namespace platform {
namespace {

constexpr int kChannels = 32;

int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

class SdlAudioDevice : public AudioDevice {
  public:
    ~SdlAudioDevice() override {
        Mix_HaltChannel(-1);
        for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    void play(uint64_t sourceId, const AudioClip& clip, float volume, bool loop) override {
        stop(sourceId);
        Mix_Chunk* chunk = load(clip);
        if (!chunk) return;
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return;
        Mix_Volume(channel, mixVolume(volume));
        claim(channel, sourceId);
    }

    void stop(uint64_t sourceId) override {
        if (auto it = voices_.find(sourceId); it != voices_.end()) {
            Mix_HaltChannel(it->second);
            owners_.erase(it->second);
            voices_.erase(it);
        }
    }

    void setVolume(uint64_t sourceId, float volume) override {
        if (auto it = voices_.find(sourceId); it != voices_.end())
            Mix_Volume(it->second, mixVolume(volume));
    }

    void playOneShot(uint64_t, const AudioClip& clip, float volume) override {
        Mix_Chunk* chunk = load(clip);
        if (!chunk) return;
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0) return;
        Mix_Volume(channel, mixVolume(volume));
        claim(channel, 0);
    }

    void setPaused(bool paused) override {
        paused_ = paused;
        if (paused)
            Mix_Pause(-1);
        else
            Mix_Resume(-1);
    }

  private:
    // A finished channel is reused by the mixer; whoever played on it last owns it now.
    void claim(int channel, uint64_t sourceId) {
        if (auto it = owners_.find(channel); it != owners_.end()) {
            voices_.erase(it->second);
            owners_.erase(it);
        }
        if (sourceId != 0) {
            owners_[channel] = sourceId;
            voices_[sourceId] = channel;
        }
        if (paused_) Mix_Pause(channel);
    }

    Mix_Chunk* load(const AudioClip& clip) {
        const std::string key = clip.file.string();
        if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
        if (failed_.contains(key)) return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
        if (!chunk) {
            failed_.insert(key);
            log::error("Sound " + clip.path + " cannot be played: " + Mix_GetError());
            return nullptr;
        }
        chunks_[key] = chunk;
        return chunk;
    }

    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> failed_;
    std::map<uint64_t, int> voices_;  // source -> channel
    std::map<int, uint64_t> owners_;  // channel -> source
    bool paused_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> makeSdlAudioDevice(std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<AudioDevice> {
        if (error) *error = why;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("No audio device: ") + SDL_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const std::string why = std::string("No audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
        return fail(why);
    }
    Mix_AllocateChannels(kChannels);
    return std::make_unique<SdlAudioDevice>();
}

}  // namespace platform
