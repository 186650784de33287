// Fullscreen where no window manager does it. The compatibility library
// only asks a window manager for _NET_WM_STATE_FULLSCREEN and reports
// success whether or not anyone answers; the classic library switches the
// monitor's mode. Kiosk set-ups run with no window manager at all. There
// the window's own geometry is the client's to set: the program moves its
// window over the monitor that holds most of it, raises it, and puts it
// back where it was on the next switch.
#include "platform/linux/linux.h"
#include "core/platform.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_property.h"
#include "platform/x11/x11_window.h"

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

bool CoverScreen(Display* display, Window window)
{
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
    // One monitor of two side by side, not the seam between them.
    const MonitorArea monitor = MonitorHoldingMostOf(display, window, attributes);
    XMoveResizeWindow(display, window, monitor.x, monitor.y, static_cast<unsigned>(monitor.width),
                      static_cast<unsigned>(monitor.height));
    XRaiseWindow(display, window);
    return true;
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

FullscreenWay NextFullscreenWay()
{
    // Once switched by hand, the way back is by hand too.
    if (coveringScreen) {
        return FullscreenWay::byHand;
    }
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.window) {
        return FullscreenWay::library;
    }
    const bool libraryMayChangeMode =
        settings.fullscreenChangesMode && !ClassicFullscreenBreaksTheServer();
    if (WindowManagerDoesFullscreen(x11.display, XDefaultRootWindow(x11.display))) {
        return libraryMayChangeMode ? FullscreenWay::library : FullscreenWay::windowManager;
    }
    // The compatibility library asks in vain where nobody does fullscreen.
    return libraryMayChangeMode && LinkedToClassicSdl() ? FullscreenWay::library
                                                        : FullscreenWay::byHand;
}

bool SwitchFullscreenByHand()
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.window) {
        SDL_SetError("the window is not an X11 window, and no window manager does fullscreen");
        return false;
    }
    Display* display = x11.display;
    const Window window = TopLevelWindow(x11);
    LockSdlX11(x11);
    bool switched = true;
    if (coveringScreen) {
        XMoveResizeWindow(display, window, savedX, savedY, savedWidth, savedHeight);
    } else {
        switched = CoverScreen(display, window);
    }
    XFlush(display);
    UnlockSdlX11(x11);
    if (switched) {
        coveringScreen = !coveringScreen;
    }
    return switched;
}

} // namespace vantrel
