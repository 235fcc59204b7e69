#pragma once
// The real audio device: WAV clips mixed by our own limiting mixer (mixer.h) and played through
// SDL's audio device, one voice per audio source (a looping source is a background track),
// one-shots over them, and the global pause.
#include <memory>
#include <string>

#include "platform/audio/audio.h"

namespace platform {

// Null with *error set when no audio device exists; the game then keeps the null device, whose
// sources show the same state.
std::unique_ptr<AudioDevice> makeSdlAudioDevice(std::string* error);

}  // namespace platform
