#pragma once
// The window's connection to an X server, looked at without reading from it: SDL's event pump
// asks the socket several times each call, so the window loop only pumps when the connection
// has something for it. Kept apart from display.cpp because X's headers define names (Display,
// None, Bool) that clash with ours.
#include <SDL.h>

namespace platform {

struct XConnection {
    void* display = nullptr;  // Xlib's; null when the window is not on X
    int fd = -1;
};

XConnection xConnectionOf(SDL_Window* window);

// Events Xlib has queued already, or bytes waiting on the socket. True when it cannot tell.
bool xInputWaiting(const XConnection& connection);

// Sleeps until something comes on the connection or `ms` pass (at once when something is
// waiting already). False, without sleeping, when the window is not on X.
bool xWaitForInput(const XConnection& connection, int ms);

}  // namespace platform
