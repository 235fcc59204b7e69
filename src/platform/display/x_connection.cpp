#include "platform/display/x_connection.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace platform {

XConnection xConnectionOf(SDL_Window* window) {
    XConnection c;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
        info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) {
        c.display = info.info.x11.display;
        c.fd = ConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return c;
}

namespace {
// Whether the connection has something for us, waiting up to `ms` for it. Events read along
// with a reply (the window update waits for one each frame) are in Xlib's queue already;
// anything else is still on the socket. True when it cannot tell. Only for a connection on X.
bool inputWithin(const XConnection& connection, int ms) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (QLength(static_cast<::Display*>(connection.display)) > 0) return true;
    pollfd p{connection.fd, POLLIN, 0};
    return poll(&p, 1, ms) != 0;  // an error: cannot tell, so something may be there
#else
    (void)connection;
    (void)ms;
    return true;
#endif
}

bool onX(const XConnection& connection) {
    return connection.display && connection.fd >= 0;
}
}  // namespace

bool xInputWaiting(const XConnection& connection) {
    return !onX(connection) || inputWithin(connection, 0);
}

bool xWaitForInput(const XConnection& connection, int ms) {
    if (!onX(connection)) return false;
    inputWithin(connection, ms);
    return true;
}

}  // namespace platform
