// The mixer: voices summed with a limiter so that nothing clips, one voice per source, the
// global pause, the same clip started twice in a frame heard once, and the headless recording.
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/data/scene_loader.h"
#include "platform/scene/engine.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A loud tone: a square wave at 0.85 of full scale, like the game's effects at their peak.
std::shared_ptr<const Pcm> tone(double seconds, float level = 0.85f) {
    auto pcm = std::make_shared<Pcm>();
    const auto frames = static_cast<size_t>(seconds * kMixRate);
    for (size_t f = 0; f < frames; ++f) {
        const float v = (f / 50) % 2 ? level : -level;
        pcm->samples.push_back(v);
        pcm->samples.push_back(v);
    }
    return pcm;
}

int16_t peakOf(const std::vector<int16_t>& samples) {
    int16_t peak = 0;
    for (int16_t s : samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    return peak;
}

TEST(MixerTest, TwelveLoudClipsAtOnceNeverClip) {
    Mixer mixer;
    for (int i = 0; i < 12; ++i) mixer.playOneShot(tone(0.3), 1);
    std::vector<int16_t> out(kMixRate / 2 * kMixChannels);
    mixer.mix(out.data(), out.size() / kMixChannels);
    EXPECT_EQ(mixer.clippedSamples(), 0u);
    // Limited, not silenced: the mix stays loud.
    EXPECT_GT(peakOf(out), 25000);
    EXPECT_LT(peakOf(out), 32767);
}

TEST(MixerTest, AQuietMixPassesUnchanged) {
    Mixer mixer;
    mixer.playOneShot(tone(0.1, 0.25f), 1);
    mixer.playOneShot(tone(0.1, 0.25f), 0.5f);
    std::vector<int16_t> out(100 * kMixChannels);
    mixer.mix(out.data(), 100);
    EXPECT_NEAR(std::abs(out[0]), 0.375 * 32767, 2);
}

TEST(MixerTest, OneVoiceASourcePausedSilentAndLoopsWrap) {
    Mixer mixer;
    mixer.play(7, tone(0.01, 0.5f), 1, true);  // 441 frames, looping
    mixer.play(7, tone(0.01, 0.2f), 1, true);  // replaces the first
    std::vector<int16_t> out(1000 * kMixChannels);
    mixer.mix(out.data(), 1000);
    EXPECT_NEAR(peakOf(out), 0.2 * 32767, 2);
    EXPECT_NE(out[2 * 900], 0);  // still sounding after the clip's length: it looped

    mixer.setPaused(true);
    mixer.mix(out.data(), 1000);
    EXPECT_EQ(peakOf(out), 0);
    mixer.setPaused(false);
    mixer.setVolume(7, 0.5f);
    mixer.mix(out.data(), 1000);
    EXPECT_NEAR(peakOf(out), 0.1 * 32767, 2);
    mixer.stop(7);
    mixer.mix(out.data(), 1000);
    EXPECT_EQ(peakOf(out), 0);
}

// Counts what reaches the device.
class CountingDevice : public AudioDevice {
  public:
    void play(uint64_t, const AudioClip&, float, bool) override {}
    void stop(uint64_t) override {}
    void setVolume(uint64_t, float) override {}
    void playOneShot(uint64_t, const AudioClip& clip, float) override {
        heard.push_back(clip.name);
    }
    void setPaused(bool) override {}
    std::vector<std::string> heard;
};

TEST(MixerTest, TheSameClipStartedTwiceInAFrameOnOneSourceIsHeardOnce) {
    auto device = std::make_unique<CountingDevice>();
    CountingDevice* counting = device.get();
    setAudioDevice(std::move(device));
    Engine engine{EngineConfig{}};
    SceneObject* object = engine.createObject("Sounds", nullptr);
    auto* source = object->addComponent<AudioSource>();
    const AudioClip select{"select", "sounds/select.wav", "select.wav", 0.1};
    const AudioClip pop{"pop", "sounds/pop.wav", "pop.wav", 0.1};
    for (int i = 0; i < 12; ++i) source->playOneShot(&select);
    source->playOneShot(&pop);
    engine.step(0.016);
    source->playOneShot(&select);
    // The calls are all counted; the device hears each clip once a frame.
    EXPECT_EQ(source->oneShotCount(), 14);
    EXPECT_EQ(counting->heard, (std::vector<std::string>{"select", "pop", "select"}));
    setAudioDevice(nullptr);
}

TEST(MixerTest, TheRecordingFollowsGameTimeAndDecodesTheGamesClips) {
    const fs::path file = fs::temp_directory_path() / ("mix-" + std::to_string(getpid()) + ".wav");
    {
        RecordingAudioDevice recorder(file);
        const AudioClip select{"select", "sounds/select.wav",
                               fs::path(SHAADI_ASSETS) / "sounds/select.wav", 0.09};
        for (int i = 0; i < 12; ++i) recorder.playOneShot(0, select, 1);
        for (int i = 0; i < 30; ++i) recorder.advance(1.0 / 60);
        EXPECT_EQ(recorder.mixer().clippedSamples(), 0u);
        std::string error;
        ASSERT_TRUE(recorder.save(&error)) << error;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 44u);
    // Half a second of 44.1 kHz stereo 16-bit, give or take a frame.
    EXPECT_NEAR(static_cast<double>(bytes.size() - 44), 0.5 * kMixRate * 4, 8);
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    EXPECT_GT(peakOf(samples), 10000);  // the select clip was decoded and mixed
    fs::remove(file);
}

}  // namespace
}  // namespace platform
