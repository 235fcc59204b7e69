#pragma once
// Our own mixer: every voice is summed in floating point and the sum goes through a limiter,
// so however many clips start at once the output never clips. The window's audio device pulls
// from it on SDL's audio thread; a recording device pulls from it in game time, headless.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"

namespace platform {

// The output format every clip is converted to when it is loaded.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

// A decoded clip: interleaved stereo samples at kMixRate, full scale 1.
struct Pcm {
    std::vector<float> samples;
    size_t frames() const { return samples.size() / kMixChannels; }
};

// Decodes a WAV file into the mix format; null with *error set when it cannot.
std::shared_ptr<const Pcm> decodeWav(const std::filesystem::path& file, std::string* error);

// A WAV file read and converted a little at a time as it plays (long clips: the music), so
// starting it costs no more than opening the file. A looping stream goes on from the start
// without a seam.
class PcmStream {
  public:
    // Null with *error set when the file is not 8- or 16-bit PCM WAV.
    static std::unique_ptr<PcmStream> open(const std::filesystem::path& file, bool loop,
                                           std::string* error);
    PcmStream(const PcmStream&) = delete;
    PcmStream& operator=(const PcmStream&) = delete;
    ~PcmStream();
    // Up to `frames` interleaved stereo frames of the mix format; fewer only at the end.
    size_t read(float* out, size_t frames);

  private:
    PcmStream() = default;
    // Up to `size` bytes of the file's sound data, from the start again when it loops; 0 at
    // the end.
    uint32_t readChunk(char* chunk, uint32_t size);
    size_t readDoubled(float* out, size_t frames);

    std::ifstream in_;
    std::streamoff dataStart_ = 0;
    uint32_t dataBytes_ = 0, readBytes_ = 0;
    int frameBytes_ = 0;
    int channels_ = 0, bits_ = 0;
    bool loop_ = false;
    bool flushed_ = false;
    SDL_AudioStream* stream_ = nullptr;  // the general converter
    // A file at half the mix rate (the music) is doubled here instead: the source's samples,
    // with one from a short filter between each two. Source frames as floats, kept from a
    // little before the next one to make; when the file has ended, a few silent frames close it.
    bool doubled_ = false;
    std::vector<float> source_;
    size_t next_ = 0;       // the source frame whose two output frames come next
    bool between_ = false;  // the first of them was made
    bool ended_ = false;
};

class Mixer {
  public:
    // A voice id names one audio source's voice: a new sound on it replaces the old one.
    void play(uint64_t voice, std::shared_ptr<const Pcm> pcm, float volume, bool loop);
    void playStream(uint64_t voice, std::unique_ptr<PcmStream> stream, float volume);
    // Silences every voice.
    void stopAll();
    void stop(uint64_t voice);
    void setVolume(uint64_t voice, float volume);
    // A one-shot plays to its end over whatever else plays.
    void playOneShot(std::shared_ptr<const Pcm> pcm, float volume);
    void setPaused(bool paused);

    // Writes `frames` interleaved stereo frames of the mix (silence while paused).
    void mix(int16_t* out, size_t frames);
    // How many samples were at full scale in everything mixed so far.
    uint64_t clippedSamples() const;

  private:
    struct Voice {
        Voice(uint64_t id_, std::shared_ptr<const Pcm> pcm_, float volume_, bool loop_)
            : id(id_), pcm(std::move(pcm_)), volume(volume_), loop(loop_) {}
        uint64_t id;  // 0 for a one-shot
        std::shared_ptr<const Pcm> pcm;
        float volume;
        bool loop;
        size_t position = 0;                // in frames
        std::shared_ptr<PcmStream> stream;  // instead of pcm
        bool ended = false;
    };

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    std::vector<float> streamed_;
    bool paused_ = false;
    float gain_ = 1;  // the limiter's gain, recovering towards 1 after a loud passage
    uint64_t clipped_ = 0;
};

// An audio device that mixes with a Mixer; clips are decoded once, on first use, except long
// ones, which are streamed from their files as they play.
class MixingAudioDevice : public AudioDevice {
  public:
    void play(uint64_t sourceId, const AudioClip& clip, float volume, bool loop) override;
    void stop(uint64_t sourceId) override;
    void setVolume(uint64_t sourceId, float volume) override;
    void playOneShot(uint64_t sourceId, const AudioClip& clip, float volume) override;
    void setPaused(bool paused) override;

    Mixer& mixer() { return mixer_; }

    // Clips at least this long are streamed.
    static constexpr double kStreamSeconds = 2;

  private:
    std::shared_ptr<const Pcm> load(const AudioClip& clip);

    Mixer mixer_;
    std::unordered_map<std::string, std::shared_ptr<const Pcm>> clips_;
    std::unordered_map<std::string, bool> failed_;
};

// Records the mix headless into a 16-bit stereo WAV file, advanced by game time, so what a
// player would hear can be checked without a sound card.
class RecordingAudioDevice : public MixingAudioDevice {
  public:
    explicit RecordingAudioDevice(std::filesystem::path file) : file_(std::move(file)) {}
    ~RecordingAudioDevice() override;
    // Mixes the next `seconds` of sound.
    void advance(double seconds);
    // Writes the file; false with *error set when it cannot.
    bool save(std::string* error);

  private:
    std::filesystem::path file_;
    std::vector<int16_t> recorded_;
    double owed_ = 0;  // fractions of a frame carried between advances
    bool saved_ = false;
};

}  // namespace platform
