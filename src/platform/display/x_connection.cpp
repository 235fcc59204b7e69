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

bool xInputWaiting(const XConnection& connection) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!connection.display || connection.fd < 0) return true;
    // Events read along with a reply (the window update waits for one each frame) are in
    // Xlib's queue; anything else is still on the socket.
    if (QLength(static_cast<::Display*>(connection.display)) > 0) return true;
    pollfd p{connection.fd, POLLIN, 0};
    return poll(&p, 1, 0) != 0;
#else
    (void)connection;
    return true;
#endif
}

bool xWaitForInput(const XConnection& connection, int ms) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!connection.display || connection.fd < 0) return false;
    if (QLength(static_cast<::Display*>(connection.display)) > 0) return true;
    pollfd p{connection.fd, POLLIN, 0};
    poll(&p, 1, ms);
    return true;
#else
    (void)connection;
    (void)ms;
    return false;
#endif
}

}  // namespace platform
