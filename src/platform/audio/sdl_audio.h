#pragma once
// The real audio device: WAV clips mixed by our own limiting mixer (mixer.h) and played through
// SDL's audio device, one voice per audio source (a looping source is a background track),
// one-shots over them, and the global pause.
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio.h"

namespace platform {

// Null with *error set when no audio device exists; the game then keeps the null device, whose
// sources show the same state.
std::unique_ptr<AudioDevice> makeSdlAudioDevice(std::string* error);

// The same device, opened on a thread of its own when openInBackground is called, so that the
// first frame never waits for the sound card (finding none can take a tenth of a second).
// Until it is open, sources play into the mixer as usual and are heard from where they are
// once it opens; when it cannot open, a line says why and everything plays silently.
class AudioDevice;
struct BackgroundAudio {
    std::unique_ptr<AudioDevice> device;
    // Starts opening; call once, after the first frame is shown.
    std::function<void()> openInBackground;
};
BackgroundAudio makeSdlAudioDeviceOpenedLater();

}  // namespace platform
