// Fullscreen asked of the window manager. Both SDL 1.2 libraries' own
// fullscreen switches the monitor to the video mode nearest the window's
// size (XRandR on the compatibility library, XVidMode on the classic one):
// on a monitor with a list of modes a 640x480 window turns the desktop
// into 640x480, which rearranges the user's other windows and blurs the
// picture. An EWMH window manager asked for _NET_WM_STATE_FULLSCREEN
// instead makes the managed window cover the monitor at the mode it has;
// the drawable then follows the window's new size as after any resize.
#include "display/display.h"
#include "display/x11_window.h"

namespace vantrel {

namespace {

const long toggleState = 2; // _NET_WM_STATE_TOGGLE
const long fromApplication = 1;

} // namespace

bool SwitchFullscreenThroughWindowManager()
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.window) {
        SDL_SetError("the window is not an X11 window");
        return false;
    }
    Display* display = x11.display;
    XEvent request = {};
    request.xclient.type = ClientMessage;
    request.xclient.window = TopLevelWindow(x11);
    request.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    request.xclient.format = 32;
    // Toggled, not set: the window manager knows the state, and the user
    // may have left fullscreen by its own means.
    request.xclient.data.l[0] = toggleState;
    request.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    request.xclient.data.l[3] = fromApplication;
    LockSdlX11(x11);
    XSendEvent(display, XDefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    UnlockSdlX11(x11);
    return true;
}

} // namespace vantrel
