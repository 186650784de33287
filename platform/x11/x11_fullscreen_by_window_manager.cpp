// Fullscreen asked of the window manager. Both SDL 1.2 libraries' own
// fullscreen switches the monitor to the video mode nearest the window's
// size (XRandR on the compatibility library, XVidMode on the classic one):
// on a monitor with a list of modes a 640x480 window turns the desktop
// into 640x480, which rearranges the user's other windows and blurs the
// picture. An EWMH window manager asked for _NET_WM_STATE_FULLSCREEN
// instead makes the managed window cover the monitor at the mode it has;
// the drawable then follows the window's new size as after any resize.
#include "platform/linux/linux.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_window.h"

#include <SDL.h>

namespace vantrel {

namespace {

const long toggleState = 2; // _NET_WM_STATE_TOGGLE
const long fromApplication = 1;

void SendToRoot(Display* display, Window window, const char* message, long a, long b, long c,
                long d, long e)
{
    XEvent request = {};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = XInternAtom(display, message, False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = a;
    request.xclient.data.l[1] = b;
    request.xclient.data.l[2] = c;
    request.xclient.data.l[3] = d;
    request.xclient.data.l[4] = e;
    XSendEvent(display, XDefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
}

// With two monitors side by side, some window managers (mutter, kwin)
// make a fullscreen window cover both: the monitor that holds most of the
// window is named as the one to cover, top, bottom, left and right.
void NameTheMonitorToCover(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (MonitorCount(display) < 2 || !XGetWindowAttributes(display, window, &attributes)) {
        return;
    }
    const long monitor = MonitorHoldingMostOf(display, window, attributes).index;
    SendToRoot(display, window, "_NET_WM_FULLSCREEN_MONITORS", monitor, monitor, monitor,
               monitor, fromApplication);
}

} // namespace

bool SwitchFullscreenThroughWindowManager()
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.window) {
        SDL_SetError("the window is not an X11 window");
        return false;
    }
    Display* display = x11.display;
    const Window window = TopLevelWindow(x11);
    LockSdlX11(x11);
    NameTheMonitorToCover(display, window);
    // Toggled, not set: the window manager knows the state, and the user
    // may have left fullscreen by its own means.
    const long fullscreen =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    SendToRoot(display, window, "_NET_WM_STATE", toggleState, fullscreen, 0, fromApplication, 0);
    XFlush(display);
    UnlockSdlX11(x11);
    return true;
}

} // namespace vantrel
