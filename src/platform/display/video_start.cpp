/*
 * Holds one counted reference to SDL's video and events for the object's lifetime, shutting SDL
 * down once nothing uses it.
 */
#include "platform/display/video_start.h"

#include <SDL.h>

namespace platform {

namespace {
constexpr Uint32 kSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

VideoStart::VideoStart() : started_(SDL_InitSubSystem(kSystems) == 0) {}

VideoStart::~VideoStart() {
    if (!started_) return;
    SDL_QuitSubSystem(kSystems);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

}  // namespace platform
