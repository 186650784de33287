// The window's size limits and shape on X11, both libraries: the window
// manager keeps them, told through WM_NORMAL_HINTS (ICCCM's minimum and
// maximum size and aspect), on the window it manages. Where none runs,
// another client may resize the window at will, and some window managers
// read no hints (sway, for its Xwayland's windows): a window outside them
// is asked back into them, unless the window manager has it maximised or
// fullscreen.
#include "core/platform.h"
#include "platform/linux/linux.h"
#include "platform/x11/x11_property.h"
#include "platform/x11/x11_window.h"

#include <X11/Xatom.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vantrel {

namespace {

// X's largest window side, for a limit given on one side alone.
const int largestSide = 32767;

// The hints the libraries wrote (the position they asked, say) are kept;
// the limits are written over them, or taken out while `lifted`.
void WriteLimits(XSizeHints& hints, bool lifted)
{
    hints.flags &= ~(PMinSize | PMaxSize | PAspect);
    if (lifted) {
        return;
    }
    if (settings.minWidth > 0 || settings.minHeight > 0) {
        hints.flags |= PMinSize;
        hints.min_width = std::max(settings.minWidth, 1);
        hints.min_height = std::max(settings.minHeight, 1);
    }
    if (settings.maxWidth > 0 || settings.maxHeight > 0) {
        hints.flags |= PMaxSize;
        hints.max_width = settings.maxWidth > 0 ? settings.maxWidth : largestSide;
        hints.max_height = settings.maxHeight > 0 ? settings.maxHeight : largestSide;
    }
    if (settings.aspectWidth > 0) {
        hints.flags |= PAspect;
        hints.min_aspect.x = hints.max_aspect.x = settings.aspectWidth;
        hints.min_aspect.y = hints.max_aspect.y = settings.aspectHeight;
    }
}

// The window manager gives the window a size of its own: maximised, or
// fullscreen by its own means.
bool SizedByWindowManager(Display* display, Window window)
{
    const std::vector<long> state = ReadWindowProperty(
        display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32);
    const std::array<const char*, 3> sizing = {
        "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"};
    return std::any_of(sizing.begin(), sizing.end(), [&](const char* name) {
        const long atom = static_cast<long>(XInternAtom(display, name, False));
        return std::find(state.begin(), state.end(), atom) != state.end();
    });
}

} // namespace

bool TellX11WindowLimits(bool lifted)
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !TopLevelWindow(x11)) {
        return false;
    }
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) {
        return true;
    }
    LockSdlX11(x11);
    long supplied = 0;
    if (!XGetWMNormalHints(x11.display, TopLevelWindow(x11), hints, &supplied)) {
        hints->flags = 0;
    }
    WriteLimits(*hints, lifted);
    XSetWMNormalHints(x11.display, TopLevelWindow(x11), hints);
    XFlush(x11.display);
    UnlockSdlX11(x11);
    XFree(hints);
    return true;
}

void AskForWindowSize(int width, int height)
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || width <= 0 || height <= 0) {
        return;
    }
    LockSdlX11(x11);
    XResizeWindow(x11.display, TopLevelWindow(x11), static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XFlush(x11.display);
    UnlockSdlX11(x11);
}

bool X11WindowManaged()
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11)) {
        return false;
    }
    LockSdlX11(x11);
    const bool managed = WindowManagerDoesFullscreen(x11.display, XDefaultRootWindow(x11.display));
    UnlockSdlX11(x11);
    return managed;
}

bool ResizeX11WindowIntoLimits()
{
    SdlX11Window x11;
    int width = 0;
    int height = 0;
    if (!GetSdlX11Window(x11) || !ManagedWindowSizeNow(width, height)) {
        return false;
    }
    const int nowWidth = width;
    const int nowHeight = height;
    LimitWindowSize(width, height);
    if (width == nowWidth && height == nowHeight) {
        return false;
    }
    LockSdlX11(x11);
    const bool sized = SizedByWindowManager(x11.display, TopLevelWindow(x11));
    if (!sized) {
        XResizeWindow(x11.display, TopLevelWindow(x11), static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
        XFlush(x11.display);
    }
    UnlockSdlX11(x11);
    return !sized;
}

} // namespace vantrel
