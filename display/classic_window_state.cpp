// Whether the window manager shows the window. The classic library only
// notices an unmapped window; window managers that keep a minimised window
// mapped (mutter) only say so in its properties, which this reads.
#include "display/desktop.h"
#include "display/display.h"
#include "display/x11_property.h"
#include "display/x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace vantrel {

namespace {

Atom wmState = 0;
Atom netWmState = 0;
Atom netWmStateHidden = 0;
bool hidden = false;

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

void NoticePropertyChange(const XPropertyEvent& change)
{
    if (change.atom != wmState && change.atom != netWmState) {
        return;
    }
    // Asked each time: the library makes its managed window anew when the
    // OpenGL visual differs from the screen's.
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || change.window != x11.wmWindow) {
        return;
    }
    const bool nowHidden = WindowHidden(change.display, change.window);
    if (nowHidden != hidden) {
        hidden = nowHidden;
        TellLoopWindowShown(!hidden);
    }
}

// SDL calls this for every event before it queues it, while the X event
// behind a system event is still at hand (the queued copy points at memory
// that is gone by the time the loop polls it).
int SDLCALL FilterEvents(const SDL_Event* event)
{
    if (event->type != SDL_SYSWMEVENT) {
        return 1;
    }
    const XEvent& x = event->syswm.msg->event.xevent;
    if (x.type == PropertyNotify) {
        NoticePropertyChange(x.xproperty);
    }
    return 0; // nothing else wants system events
}

} // namespace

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
    wmState = XInternAtom(display, "WM_STATE", False);
    netWmState = XInternAtom(display, "_NET_WM_STATE", False);
    netWmStateHidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    hidden = false;
    // The classic library already listens for property changes on the
    // managed window; it hands them over only as system events. Enabling
    // them throws away every event pending, so this comes before the window
    // is opened, while there are none worth keeping.
    SDL_SetEventFilter(FilterEvents);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

} // namespace vantrel
