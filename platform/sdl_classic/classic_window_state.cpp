// Whether the window manager shows the window. The classic library only
// notices an unmapped window; window managers that keep a minimised window
// mapped (mutter) only say so in its properties, which this reads.
//
// The library already listens for property changes on the managed window,
// and hands them over only as system events, through SDL's one event
// filter. Both are the program's: a program may install a filter of its
// own at any time, and want system events or not. So the changes are
// noticed where Xlib turns what the server sent into events, whoever reads
// the connection, and the window's state is read afterwards, outside
// Xlib, once the library's pump is over.
#include "platform/linux/linux.h"
#include "core/platform.h"
#include "platform/x11/x11_property.h"
#include "platform/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

// Xlib's hooks for extensions (XESetWireToEvent), last: its header defines
// min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace vantrel {

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

Atom wmState = 0;
Atom netWmState = 0;
Atom netWmStateHidden = 0;
bool hidden = false;
WireToEvent xlibWireToEvent = nullptr;
bool stateMayHaveChanged = false;

bool WindowHidden(Display* display, Window window)
{
    const std::vector<long> state = ReadWindowProperty(display, window, wmState, wmState, 1);
    if (!state.empty() && state[0] == IconicState) {
        return true;
    }
    const std::vector<long> states = ReadWindowProperty(display, window, netWmState, XA_ATOM, 64);
    return std::find(states.begin(), states.end(), static_cast<long>(netWmStateHidden)) !=
           states.end();
}

// Called by Xlib, with the display locked, for every PropertyNotify it
// reads: no Xlib call may be made here.
Bool NoteStateChange(Display* display, XEvent* event, xEvent* wire)
{
    const Bool made = xlibWireToEvent(display, event, wire);
    if (made && (event->xproperty.atom == wmState || event->xproperty.atom == netWmState)) {
        stateMayHaveChanged = true;
    }
    return made;
}

} // namespace

void NoticeWindowStateChange()
{
    if (!stateMayHaveChanged) {
        return;
    }
    stateMayHaveChanged = false;
    // Asked each time: the library makes its managed window anew when the
    // OpenGL visual differs from the screen's.
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.wmWindow) {
        return;
    }
    LockSdlX11(x11);
    const bool nowHidden = WindowHidden(x11.display, x11.wmWindow);
    UnlockSdlX11(x11);
    if (nowHidden != hidden) {
        hidden = nowHidden;
        TellLoopWindowShown(!hidden);
    }
}

void WatchWindowState()
{
    // The compatibility library reads _NET_WM_STATE_HIDDEN itself.
    if (!LinkedToClassicSdl()) {
        return;
    }
    SdlX11Window x11;
    if (!GetSdlX11Window(x11)) {
        return;
    }
    Display* display = x11.display;
    LockSdlX11(x11);
    wmState = XInternAtom(display, "WM_STATE", False);
    netWmState = XInternAtom(display, "_NET_WM_STATE", False);
    netWmStateHidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    hidden = false;
    const WireToEvent previous = XESetWireToEvent(display, PropertyNotify, NoteStateChange);
    // Watched once already (on another start of the video): that one's
    // conversion stays the one to call.
    if (previous != NoteStateChange) {
        xlibWireToEvent = previous;
    }
    UnlockSdlX11(x11);
}

} // namespace vantrel
