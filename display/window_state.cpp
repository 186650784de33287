// Whether the window manager shows the window. The classic library only
// notices an unmapped window; window managers that keep a minimised window
// mapped (mutter) only say so in its properties, which this reads.
#include "display/display.h"
#include "display/x11_property.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <vector>

namespace {

Display* display = nullptr;
Window managedWindow = 0; // the window the window manager manages
Atom wmState = 0;
Atom netWmState = 0;
Atom netWmStateHidden = 0;
bool hidden = false;

bool WindowHidden()
{
    const std::vector<long> state = ReadWindowProperty(display, managedWindow, wmState, wmState, 1);
    if (!state.empty() && state[0] == IconicState) {
        return true;
    }
    for (long atom : ReadWindowProperty(display, managedWindow, netWmState, XA_ATOM, 64)) {
        if (static_cast<Atom>(atom) == netWmStateHidden) {
            return true;
        }
    }
    return false;
}

void TellLoop(bool shown)
{
    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = shown ? 1 : 0;
    event.active.state = SDL_APPACTIVE;
    // A full queue loses this one change; the next property change or an
    // unmap tells again.
    SDL_PushEvent(&event);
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
    if (x.type == PropertyNotify && x.xproperty.window == managedWindow &&
        (x.xproperty.atom == wmState || x.xproperty.atom == netWmState)) {
        const bool nowHidden = WindowHidden();
        if (nowHidden != hidden) {
            hidden = nowHidden;
            TellLoop(!hidden);
        }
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
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    display = info.info.x11.display;
    managedWindow = info.info.x11.wmwindow;
    wmState = XInternAtom(display, "WM_STATE", False);
    netWmState = XInternAtom(display, "_NET_WM_STATE", False);
    netWmStateHidden = XInternAtom(display, "_NET_WM_STATE_HIDDEN", False);
    hidden = false;
    // The classic library already listens for property changes on the
    // managed window; it hands them over only as system events.
    SDL_SetEventFilter(FilterEvents);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}
