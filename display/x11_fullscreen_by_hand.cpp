// Fullscreen where no window manager does it. The compatibility library
// only asks a window manager for _NET_WM_STATE_FULLSCREEN and reports
// success whether or not anyone answers; kiosk set-ups run with no window
// manager at all. There the window's own geometry is the client's to set:
// the program moves its window over the whole screen, raises it, and puts
// it back where it was on the next switch.
#include "display/desktop.h"
#include "display/display.h"
#include "display/x11_property.h"
#include "display/x11_window.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace vantrel {

namespace {

bool coveringScreen = false; // switched to fullscreen by hand
int savedX = 0, savedY = 0, savedWidth = 0, savedHeight = 0;

// The window manager's check window is a child of the root; one that died
// leaves the root's property behind, naming a window that is gone. Asking
// the gone window itself would be a protocol error.
bool IsChildOfRoot(Display* display, Window root, Window window)
{
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        found = std::find(children, children + count, window) != children + count;
    }
    if (children) {
        XFree(children);
    }
    return found;
}

} // namespace

bool WindowManagerDoesFullscreen(Display* display, Window root)
{
    const std::vector<long> check = ReadWindowProperty(
        display, root, XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), XA_WINDOW, 1);
    if (check.empty() || !IsChildOfRoot(display, root, static_cast<Window>(check[0]))) {
        return false;
    }
    const std::vector<long> supported = ReadWindowProperty(
        display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 1024);
    const long fullscreen =
        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    return std::find(supported.begin(), supported.end(), fullscreen) != supported.end();
}

bool FullscreenNeedsDoingByHand()
{
    // The classic library covers the screen with a window of its own that
    // no window manager manages.
    if (LinkedToClassicSdl()) {
        return false;
    }
    // Once switched by hand, the way back is by hand too.
    if (coveringScreen) {
        return true;
    }
    SdlX11Window x11;
    return GetSdlX11Window(x11) && x11.window &&
           !WindowManagerDoesFullscreen(x11.display, XDefaultRootWindow(x11.display));
}

bool SwitchFullscreenByHand()
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.window) {
        SDL_SetError("the window is not an X11 window, and no window manager does fullscreen");
        return false;
    }
    Display* display = x11.display;
    const Window window = x11.window;
    if (coveringScreen) {
        XMoveResizeWindow(display, window, savedX, savedY, savedWidth, savedHeight);
    } else {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, window, &attributes)) {
            SDL_SetError("the window's geometry cannot be read");
            return false;
        }
        // With no window manager the window is the root's child, so its
        // position is its place on the screen.
        savedX = attributes.x;
        savedY = attributes.y;
        savedWidth = attributes.width;
        savedHeight = attributes.height;
        XMoveResizeWindow(display, window, 0, 0, WidthOfScreen(attributes.screen),
                          HeightOfScreen(attributes.screen));
        XRaiseWindow(display, window);
    }
    XFlush(display);
    coveringScreen = !coveringScreen;
    return true;
}

} // namespace vantrel
