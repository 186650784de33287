// How SDL reaches the display: what must be settled before SDL's video
// subsystem starts.
#include "display/display.h"
#include "display/wayland_connection.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

bool LinkedToClassicSdl()
{
    // The compatibility library reports itself as 1.2.50 or later.
    const SDL_version* linked = SDL_Linked_Version();
    return linked && linked->major == 1 && linked->minor == 2 && linked->patch < 50;
}

// The X server is gone, and with it the window and the context. Exit
// handlers would run SDL's X teardown, which on the SDL2-based library waits
// on the dead connection for ever: end at once instead.
int EndAfterLostDisplay(Display* /*display*/)
{
    fprintf(stderr, "vantrel: lost the connection to the X server\n");
    fflush(stdout);
    _exit(1);
}

} // namespace

void PrepareVideoDriver()
{
    // The compatibility library otherwise renders GL into an offscreen
    // framebuffer of the first mode's size and copies it at every swap:
    // slower, and cut off after a resize. A user's own setting wins.
    setenv("SDL12COMPAT_OPENGL_SCALING", "0", 0);

    // Of the classic library's drivers only x11 gives OpenGL. Without an X
    // display it would fall back to text-mode drivers that take over the
    // terminal and still cannot open the window. A user's choice wins.
    if (LinkedToClassicSdl()) {
        setenv("SDL_VIDEODRIVER", "x11", 0);
    } else {
        PreferWaylandWithoutX();
    }

    // Process-wide, and set before SDL opens its connection: the classic
    // library chains its own handler to this one.
    XSetIOErrorHandler(EndAfterLostDisplay);
}
