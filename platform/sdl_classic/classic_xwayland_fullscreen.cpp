// Fullscreen on the classic library through Xwayland. The library's own
// fullscreen covers the screen with a window no window manager manages and
// grabs the pointer confined to it. Xwayland hands that confinement to the
// compositor, and mutter 43 crashes on it (a call through a null pointer),
// taking every X client of the session with it; after the library's
// keyboard grab ends, kwin_wayland gives the window no keys again. Xwayland's window manager
// is the compositor itself and does fullscreen: asked for it, it makes the
// managed window cover the output, and the library follows the window's
// new size as it does any resize.
#include "platform/linux/linux.h"
#include "core/platform.h"
#include "platform/x11/x11_window.h"

#include <X11/extensions/Xrandr.h>

#include <cstring>

namespace vantrel {

namespace {

// Xwayland names its outputs XWAYLAND0, XWAYLAND1, ... (22.1 has no
// extension of its own to ask for).
bool NamesAnXwaylandOutput(Display* display, XRRScreenResources* resources)
{
    bool found = false;
    for (int i = 0; i < resources->noutput && !found; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
        found = output && std::strncmp(output->name, "XWAYLAND", 8) == 0;
        if (output) {
            XRRFreeOutputInfo(output);
        }
    }
    return found;
}

bool AskWhetherXwayland(Display* display)
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // Resources read without probing the outputs came with XRandR 1.3; an
    // older server (Xwayland never is) would answer the request with an
    // error that ends the program.
    if (!XRRQueryExtension(display, &event, &error) ||
        !XRRQueryVersion(display, &major, &minor) || (major == 1 && minor < 3)) {
        return false;
    }
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, XDefaultRootWindow(display));
    const bool xwayland = resources && NamesAnXwaylandOutput(display, resources);
    if (resources) {
        XRRFreeScreenResources(resources);
    }
    return xwayland;
}

bool ServerIsXwayland(Display* display)
{
    // The server stays what it was for the whole run: asked once.
    static int answer = -1;
    if (answer < 0) {
        answer = AskWhetherXwayland(display) ? 1 : 0;
    }
    return answer == 1;
}

} // namespace

bool ClassicFullscreenBreaksTheServer()
{
    SdlX11Window x11;
    return LinkedToClassicSdl() && GetSdlX11Window(x11) && ServerIsXwayland(x11.display);
}

} // namespace vantrel
