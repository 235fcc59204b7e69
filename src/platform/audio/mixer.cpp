/*
 * Turns WAV files into float stereo sound and mixes it down to 16-bit samples. MixingAudioDevice
 * maps each request to a voice: long clips are streamed from disk through PcmStream, others are
 * decoded whole and cached. Mixer::mix adds up the voices, applies one limiter gain to the sum and
 * drops the voices that have finished. The Mixer methods here all hold mutex_ while they touch the
 * voices, so starting sounds and mixing can run on different threads. RecordingAudioDevice draws
 * frames from its mixer as time is advanced and saves them as a WAV file.
 */
#include "platform/audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/system/log.h"

namespace platform {
namespace {

// The limiter holds the mix under this level: instant gain reduction on a peak, recovering
// over about a tenth of a second.
constexpr float kCeiling = 0.89f;  // about -1 dB
// The gap between the gain and 1 shrinks by this factor each frame, so after 2000 frames about 37%
// of it is left.
constexpr float kReleasePerFrame = 0.9995f;

// Clamping before the scaling keeps the cast in range. The result lies between -32767 and 32767;
// -32768 is never produced, which is why mix looks for -32767 when it counts clipped samples.
int16_t toSample(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

// Doubling the rate: the value halfway between two source frames is a Kaiser-windowed sinc
// over kHalfTaps frames on each side. It passes a 22.05 kHz file's sound up to about 10 kHz
// and keeps its mirror image above 11 kHz out.
constexpr int kHalfTaps = 16;

// Sums the power series of the modified Bessel function I0, each term being the one before times
// (x / 2k) squared. For the arguments used here, at most 8.6, the terms have become negligible
// well before the 40th.
double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

// Holds one side of the symmetric filter: entry j weighs the two frames that lie j + 0.5 frames
// from the halfway point. Each weight is therefore counted twice in total, and dividing by it
// makes all 32 add up to 1. t is never 0 and r stays below 1 (at most 15.5 / 16.5), so neither the
// division nor the square root can fail.
const std::array<float, kHalfTaps> kHalfway = [] {
    constexpr double kPi = 3.14159265358979323846, kBeta = 8.6;
    std::array<double, kHalfTaps> h{};
    double total = 0;
    for (int j = 0; j < kHalfTaps; ++j) {
        const double t = j + 0.5;  // from the halfway point to the frame on either side
        const double r = t / (kHalfTaps + 0.5);
        h[static_cast<size_t>(j)] = std::sin(kPi * t) / (kPi * t) *
                                    besselI0(kBeta * std::sqrt(1 - r * r)) / besselI0(kBeta);
        total += 2 * h[static_cast<size_t>(j)];
    }
    // A steady level stays the same.
    std::array<float, kHalfTaps> out{};
    for (size_t j = 0; j < out.size(); ++j) out[j] = static_cast<float>(h[j] / total);
    return out;
}();

}  // namespace

// Returns the whole file in the mixer's format, or null with SDL's reason in error. The buffer
// from SDL_LoadWAV is freed on every path after the load.
std::shared_ptr<const Pcm> decodeWav(const std::filesystem::path& file, std::string* error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &length)) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kMixChannels,
                          kMixRate) < 0) {
        if (error) *error = SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must have room for the largest size the data reaches on
    // the way, which is its length times len_mult.
    std::vector<Uint8> work(static_cast<size_t>(length) * std::max(1, cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    // len_cvt is filled in only by a conversion. When none is needed the data is already in the
    // mix format and its length stands.
    const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    auto pcm = std::make_shared<Pcm>();
    pcm->samples.resize(bytes / sizeof(float));
    std::memcpy(pcm->samples.data(), work.data(), pcm->samples.size() * sizeof(float));
    return pcm;
}

// Walks the file's chunks until the sound data, notes where that begins and leaves the file
// positioned there. Any failure returns null, and the half-built stream is released with it.
std::unique_ptr<PcmStream> PcmStream::open(const std::filesystem::path& file, bool loop,
                                           std::string* error) {
    std::unique_ptr<PcmStream> s(new PcmStream());
    s->in_.open(file, std::ios::binary);
    auto fail = [&](const std::string& why) -> std::unique_ptr<PcmStream> {
        if (error) *error = why;
        return nullptr;
    };
    char riff[12];
    if (!s->in_.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    uint16_t tag = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    for (;;) {
        char id[4];
        uint32_t size = 0;
        if (!s->in_.read(id, 4) || !s->in_.read(reinterpret_cast<char*>(&size), 4))
            return fail("no sound data in the WAV file");
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !s->in_.read(fmt, 16)) return fail("a damaged WAV format");
            std::memcpy(&tag, fmt, 2);
            std::memcpy(&channels, fmt + 2, 2);
            std::memcpy(&rate, fmt + 4, 4);
            std::memcpy(&bits, fmt + 14, 2);
            // Chunks are padded to an even size, so an odd one is followed by one more byte to
            // skip. A format chunk of 18 bytes skips 2 here, one of 19 skips 3 + 1.
            s->in_.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            s->dataStart_ = s->in_.tellg();
            s->dataBytes_ = size;
            break;
        } else {
            s->in_.seekg(size + (size & 1), std::ios::cur);
        }
    }
    // tag is still 0 when the data came before any format chunk, so such a file is refused here
    // too.
    if (tag != 1 || (bits != 8 && bits != 16) || channels < 1 || channels > 2 || rate < 1000 ||
        rate > 192000)
        return fail("not 8- or 16-bit PCM in one or two channels");
    s->frameBytes_ = channels * bits / 8;
    // Cuts the data to whole frames: with 4-byte frames 1003 bytes become 1000. Otherwise a loop
    // would join in the middle of a frame and shift every sample after it.
    s->dataBytes_ -= s->dataBytes_ % static_cast<uint32_t>(s->frameBytes_);
    if (s->dataBytes_ == 0) return fail("no sound data in the WAV file");
    s->loop_ = loop;
    s->channels_ = channels;
    s->bits_ = bits;
    // Only a file at exactly half the mix rate goes through readDoubled; the other accepted rates
    // use an SDL stream, and stream_ stays null here.
    if (rate * 2 == kMixRate) {
        // Silence before the start, as the filter reaches back.
        s->doubled_ = true;
        s->source_.assign(static_cast<size_t>(kHalfTaps) * channels, 0.0f);
        // The first real frame comes right after the silent ones.
        s->next_ = kHalfTaps;
        return s;
    }
    s->stream_ =
        SDL_NewAudioStream(bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, static_cast<Uint8>(channels),
                           static_cast<int>(rate), AUDIO_F32SYS, kMixChannels, kMixRate);
    if (!s->stream_) return fail(SDL_GetError());
    return s;
}

// Gives up to size bytes, and 0 only when the sound is over. With 10000 bytes of data and a size
// of 8192 the calls return 8192, then 1808, then 0, or 8192 again from the start when looping.
uint32_t PcmStream::readChunk(char* chunk, uint32_t size) {
    for (;;) {
        if (readBytes_ == dataBytes_) {
            if (!loop_) return 0;
            // On from the start: what converts it carries over the end, so the loop has no seam.
            readBytes_ = 0;
            // A read that hit the end of the file leaves error flags set, and seekg does nothing
            // on a failed stream, so they are cleared first.
            in_.clear();
            in_.seekg(dataStart_);
        }
        const uint32_t n = std::min<uint32_t>(size, dataBytes_ - readBytes_);
        in_.read(chunk, n);
        const auto got = static_cast<uint32_t>(in_.gcount());
        if (got == 0) {  // the file was cut short under us: end here
            // With everything marked as read and the loop off, the next pass returns 0. Were the
            // loop left on, a file that yields no bytes would keep this running forever.
            readBytes_ = dataBytes_;
            loop_ = false;
            continue;
        }
        readBytes_ += got;
        return got;
    }
}

// Makes two output frames for each source frame: the frame itself, unchanged, then the filtered
// value halfway to the next. next_ and between_ remember the place from call to call, so the block
// size does not affect the sound. Fewer frames than asked for come back only when the source has
// ended.
size_t PcmStream::readDoubled(float* out, size_t frames) {
    const auto channels = static_cast<size_t>(channels_);
    auto available = [&] { return source_.size() / channels; };
    size_t made = 0;
    while (made < frames) {
        // Making the frames of source frame k reaches kHalfTaps frames past it.
        while (!ended_ && available() <= next_ + kHalfTaps) {
            char chunk[8192];
            const uint32_t got = readChunk(chunk, sizeof chunk);
            if (got == 0) {
                // The last real frame also needs kHalfTaps frames after it. This silence supplies
                // them, and the loop condition below then lets next_ reach that last frame but go
                // no further.
                source_.insert(source_.end(), static_cast<size_t>(kHalfTaps) * channels, 0.0f);
                ended_ = true;
                break;
            }
            // Chunks hold whole frames; the part of one left by a file cut short is dropped.
            const size_t samples = got / static_cast<uint32_t>(frameBytes_) * channels;
            const size_t at = source_.size();
            source_.resize(at + samples);
            if (bits_ == 8) {
                for (size_t i = 0; i < samples; ++i)
                    source_[at + i] =
                        static_cast<float>(static_cast<uint8_t>(chunk[i])) * (1.0f / 128.0f) - 1.0f;
            } else {
                for (size_t i = 0; i < samples; ++i) {
                    // Little-endian in the file, whatever the machine.
                    const auto v =
                        static_cast<int16_t>(static_cast<uint8_t>(chunk[i * 2]) |
                                             static_cast<uint8_t>(chunk[i * 2 + 1]) << 8);
                    source_[at + i] = static_cast<float>(v) * (1.0f / 32768.0f);
                }
            }
        }
        // After the end, the silence that closes it is only reached back into.
        if (next_ + kHalfTaps >= available()) break;
        for (; made < frames && next_ + kHalfTaps < available(); ++made) {
            float value[2] = {0, 0};
            for (size_t c = 0; c < channels; ++c) {
                const float* x = source_.data() + next_ * channels + c;
                if (!between_) {
                    value[c] = *x;
                } else {
                    // Halfway between frames k and k + 1: a windowed sinc, symmetric about it.
                    float v = 0;
                    for (int j = 0; j < kHalfTaps; ++j)
                        v += kHalfway[j] *
                             (x[-static_cast<ptrdiff_t>(j * channels)] + x[(j + 1) * channels]);
                    value[c] = v;
                }
            }
            out[made * 2] = value[0];
            // One-channel sound goes to both sides.
            out[made * 2 + 1] = channels == 2 ? value[1] : value[0];
            if (between_) ++next_;
            between_ = !between_;
        }
        // Frames far behind are no longer reached.
        if (next_ > 8192 + kHalfTaps) {
            // Keeps the kHalfTaps frames that the filter may reach back to: at next_ 9000, 8984
            // frames are dropped and next_ becomes 16. Waiting for thousands of frames to gather
            // avoids moving the whole buffer on every pass.
            const size_t drop = next_ - kHalfTaps;
            source_.erase(source_.begin(),
                          source_.begin() + static_cast<ptrdiff_t>(drop * channels));
            next_ -= drop;
        }
    }
    return made;
}

PcmStream::~PcmStream() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

// Feeds the SDL stream until it can deliver the request or the file ends. A count below frames
// tells mix that the voice is finished; an error from SDL gives 0 and ends it the same way.
size_t PcmStream::read(float* out, size_t frames) {
    if (doubled_) return readDoubled(out, frames);
    const int wanted = static_cast<int>(frames * kMixChannels * sizeof(float));
    char chunk[8192];
    while (SDL_AudioStreamAvailable(stream_) < wanted && !flushed_) {
        const uint32_t got = readChunk(chunk, sizeof chunk);
        if (got == 0) {
            // The converter holds back some input for its filter; flushing releases that tail.
            // flushed_ stops later calls from reading or flushing again.
            SDL_AudioStreamFlush(stream_);
            flushed_ = true;
            break;
        }
        SDL_AudioStreamPut(stream_, chunk, static_cast<int>(got));
    }
    const int got = SDL_AudioStreamGet(stream_, out, wanted);
    return got > 0 ? static_cast<size_t>(got) / (kMixChannels * sizeof(float)) : 0;
}

void Mixer::playStream(uint64_t voice, std::unique_ptr<PcmStream> stream, float volume) {
    std::lock_guard lock(mutex_);
    // A voice id has one sound at a time, so the earlier one goes first. A null stream thus just
    // silences the voice.
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
    if (stream) {
        // The loop flag is false because a PcmStream repeats by itself in readChunk.
        Voice v(voice, nullptr, volume, false);
        v.stream = std::move(stream);
        voices_.push_back(std::move(v));
    }
}

void Mixer::stopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void Mixer::play(uint64_t voice, std::shared_ptr<const Pcm> pcm, float volume, bool loop) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
    // Empty sound is refused because a looping voice without frames would never advance and never
    // be removed.
    if (pcm && pcm->frames() > 0) voices_.emplace_back(voice, std::move(pcm), volume, loop);
}

void Mixer::stop(uint64_t voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::setVolume(uint64_t voice, float volume) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.id == voice) v.volume = volume;
    }
}

void Mixer::playOneShot(std::shared_ptr<const Pcm> pcm, float volume) {
    std::lock_guard lock(mutex_);
    // One-shots share id 0 and replace nothing, so they can overlap. As source ids start at 1,
    // stopping a source does not cut them off.
    if (pcm && pcm->frames() > 0) voices_.emplace_back(0, std::move(pcm), volume, false);
}

void Mixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

uint64_t Mixer::clippedSamples() const {
    std::lock_guard lock(mutex_);
    return clipped_;
}

void Mixer::mix(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    const size_t count = frames * kMixChannels;
    // Returning before the voices are touched keeps their positions, the streams and the limiter's
    // gain, so the sound goes on from the same place afterwards.
    if (paused_) {
        std::fill(out, out + count, int16_t{0});
        return;
    }
    scratch_.assign(count, 0.0f);
    for (Voice& v : voices_) {
        if (v.stream) {
            streamed_.resize(count);
            const size_t got = v.stream->read(streamed_.data(), frames);
            // Only the frames actually read are added, since the rest of streamed_ may hold
            // samples from another voice or an earlier block.
            for (size_t i = 0; i < got * kMixChannels; ++i) scratch_[i] += streamed_[i] * v.volume;
            if (got < frames) v.ended = true;
            continue;
        }
        const std::vector<float>& src = v.pcm->samples;
        const size_t length = v.pcm->frames();
        for (size_t f = 0; f < frames && v.position < length; ++f) {
            scratch_[f * 2] += src[v.position * 2] * v.volume;
            scratch_[f * 2 + 1] += src[v.position * 2 + 1] * v.volume;
            // Wrapping inside the block leaves no gap: a looping sound of 100 frames mixed into
            // 256 plays twice and ends at position 56.
            if (++v.position == length && v.loop) v.position = 0;
        }
    }
    // Removal waits until all voices are mixed, because erasing during the loop above would
    // invalidate its iterators.
    std::erase_if(voices_, [](const Voice& v) {
        return v.stream ? v.ended : !v.loop && v.position >= v.pcm->frames();
    });
    for (size_t f = 0; f < frames; ++f) {
        const float l = scratch_[f * 2], r = scratch_[f * 2 + 1];
        const float peak = std::max(std::abs(l), std::abs(r));
        // Recovery comes before the peak check, so the gain used is already low enough for this
        // frame. From gain 1, a peak of 1.78 sets it to 0.5 and comes out at 0.89; a quiet frame
        // after that has 0.50025. Both channels share the gain, which keeps the balance between
        // left and right.
        gain_ = std::min(1.0f, 1.0f - (1.0f - gain_) * kReleasePerFrame);
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        for (int c = 0; c < kMixChannels; ++c) {
            const int16_t s = toSample(scratch_[f * 2 + c] * gain_);
            // A peak held at the ceiling comes out near 29163, so a full-scale sample means the
            // limit was passed.
            if (s == 32767 || s == -32767) ++clipped_;
            out[f * 2 + c] = s;
        }
    }
}

// Remembers failures as well as decoded sound, so a broken file is tried and logged once, not on
// every play.
std::shared_ptr<const Pcm> MixingAudioDevice::load(const AudioClip& clip) {
    const std::string key = clip.file.string();
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    if (failed_.contains(key)) return nullptr;
    std::string why;
    std::shared_ptr<const Pcm> pcm = decodeWav(clip.file, &why);
    if (!pcm) {
        failed_[key] = true;
        log::error("Sound " + clip.path + " cannot be played: " + why);
        return nullptr;
    }
    clips_[key] = pcm;
    return pcm;
}

void MixingAudioDevice::play(uint64_t sourceId, const AudioClip& clip, float volume, bool loop) {
    // A file already known to fail is not opened again; load then returns null, and the mixer ends
    // whatever this source was playing.
    if (clip.duration >= kStreamSeconds && !failed_.contains(clip.file.string())) {
        std::string why;
        if (auto stream = PcmStream::open(clip.file, loop, &why)) {
            mixer_.playStream(sourceId, std::move(stream), volume);
            return;
        }
        // Not a layout the stream reads: decoded whole instead, which says why if it fails.
    }
    mixer_.play(sourceId, load(clip), volume, loop);
}

void MixingAudioDevice::stop(uint64_t sourceId) {
    mixer_.stop(sourceId);
}

void MixingAudioDevice::setVolume(uint64_t sourceId, float volume) {
    mixer_.setVolume(sourceId, volume);
}

// The source id is not used, so a later setVolume or stop on that source does not reach a one-shot
// already started.
void MixingAudioDevice::playOneShot(uint64_t, const AudioClip& clip, float volume) {
    mixer_.playOneShot(load(clip), volume);
}

void MixingAudioDevice::setPaused(bool paused) {
    mixer_.setPaused(paused);
}

RecordingAudioDevice::~RecordingAudioDevice() {
    // A recording that was already saved, or whose save was tried and failed, is not written a
    // second time.
    if (!saved_) {
        std::string why;
        if (!save(&why)) log::error("The sound recording could not be written: " + why);
    }
}

// Carries the fraction of a frame over to the next call, so that many small steps do not drift.
// Steps worth 735.5 frames give 735, then 736.
void RecordingAudioDevice::advance(double seconds) {
    owed_ += seconds * kMixRate;
    const auto frames = static_cast<size_t>(owed_);
    if (frames == 0) return;
    owed_ -= static_cast<double>(frames);
    const size_t at = recorded_.size();
    recorded_.resize(at + frames * kMixChannels);
    mixer().mix(recorded_.data() + at, frames);
}

bool RecordingAudioDevice::save(std::string* error) {
    saved_ = true;
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot open " + file_.string();
        return false;
    }
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<uint32_t>(recorded_.size() * sizeof(int16_t));
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(kMixChannels);
    u32(kMixRate);
    u32(kMixRate * kMixChannels * 2);
    u16(kMixChannels * 2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(recorded_.data()), bytes);
    if (!out) {
        if (error) *error = "cannot write " + file_.string();
        return false;
    }
    return true;
}

}  // namespace platform
