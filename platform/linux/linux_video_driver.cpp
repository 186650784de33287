// How SDL reaches the display: what must be settled before SDL's video
// subsystem starts.
#include "platform/linux/linux.h"
#include "core/platform.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/x11/x11_protocol_errors.h"

#include <X11/Xlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace vantrel {

bool LinkedToClassicSdl()
{
    // The compatibility library reports itself as 1.2.50 or later.
    const SDL_version* linked = SDL_Linked_Version();
    return linked && linked->major == 1 && linked->minor == 2 && linked->patch < 50;
}

namespace {

// The X server is gone, and with it the window and the context. Exit
// handlers would run SDL's X teardown, which on the SDL2-based library waits
// on the dead connection for ever: end at once instead.
int EndAfterLostDisplay(Display* /*display*/)
{
    fprintf(stderr, "vantrel: lost the connection to the X server\n");
    fflush(stdout);
    _exit(1);
}

// A protocol error that SDL did not catch with a handler of its own: the
// window or the connection is broken (a dying compositor, another client
// destroying the window). Xlib's default handler would print this and call
// exit(1), and the exit handlers would then tear SDL down on the broken
// connection, which on the SDL2-based library can spin for ever.
int EndAfterProtocolError(Display* display, XErrorEvent* error)
{
    if (!XErrorIsFatal(display, *error)) {
        return 0; // nothing of the program's is broken: Xlib's text would only alarm
    }
    std::array<char, 256> text = {};
    XGetErrorText(display, error->error_code, text.data(), text.size());
    // Core requests have names in Xlib's database; an extension's would take
    // a request to the server to look up, and there is no asking any more.
    const std::string number = std::to_string(error->request_code);
    std::array<char, 256> request = {};
    XGetErrorDatabaseText(display, "XRequest", number.c_str(), "", request.data(),
                          request.size());
    fprintf(stderr, "X Error of failed request:  %s\n", text.data());
    if (request[0] != '\0') {
        fprintf(stderr, "  Major opcode of failed request:  %d (%s)\n", error->request_code,
                request.data());
    } else {
        fprintf(stderr, "  Major opcode of failed request:  %d\n", error->request_code);
    }
    if (error->request_code >= 128) { // an extension's request
        fprintf(stderr, "  Minor opcode of failed request:  %d\n", error->minor_code);
    }
    fprintf(stderr, "  Resource id in failed request:  0x%lx\n", error->resourceid);
    fprintf(stderr, "  Serial number of failed request:  %lu\n", error->serial);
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
    // On a HiDPI output (scale 2, or 1.5) the compatibility library asks
    // SDL2 for a drawable of the window's size in points, which the
    // compositor then scales up, blurred (weston, mutter) or with doubled
    // pixels (kwin, sway): a drawable of the output's own pixels instead.
    // ResizeViewport then gets those pixels. A user's own setting wins.
    setenv("SDL12COMPAT_HIGHDPI", "1", 0);

    // Of the classic library's drivers only x11 gives OpenGL. Without an X
    // display it would fall back to text-mode drivers that take over the
    // terminal and still cannot open the window. A user's choice wins.
    if (LinkedToClassicSdl()) {
        setenv("SDL_VIDEODRIVER", "x11", 0);
    } else {
        PreferWaylandWithoutX();
    }

    // Process-wide, and set before SDL opens its connection: both libraries
    // chain their own handlers to these, and errors that SDL expects it
    // catches with handlers it sets for the moment and then puts back.
    XSetIOErrorHandler(EndAfterLostDisplay);
    XSetErrorHandler(EndAfterProtocolError);
}

} // namespace vantrel
