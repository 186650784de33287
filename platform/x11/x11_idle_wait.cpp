// The sleep on the X connection while the window is inactive.
#include "platform/linux/linux_idle_sleeps.h"

#include "platform/linux/linux.h"
#include "platform/posix/posix_start_watch.h"
#include "platform/x11/x11_window.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <poll.h>

namespace vantrel {

namespace {

// Sends the requests Xlib still buffers and reads, without blocking,
// whatever the server has sent. True when that left X events in Xlib's
// queue that SDL has not seen yet: sleeping now would leave them lying.
bool XlibHoldsEvents(const SdlX11Window& connection)
{
    LockSdlX11(connection);
    const bool holds = XPending(connection.display) > 0;
    UnlockSdlX11(connection);
    return holds;
}

// Asks the server about the drawable before sleeping. Another client may
// have destroyed the window: SDL then hears only of an unmap, takes it for
// the window being hidden, and nothing would ever end the sleep. The
// request fails instead, and the program's handler for fatal X errors ends
// the process. One round trip per sleep, and the program sleeps only while
// inactive.
void ExpectWindow(const SdlX11Window& connection)
{
    if (!connection.window) {
        return;
    }
    LockSdlX11(connection);
    unsigned width = 0;
    unsigned height = 0;
    GetWindowSize(connection.display, connection.window, width, height);
    UnlockSdlX11(connection);
}

// Sleeps until SDL's queue holds an event. An X event SDL makes nothing of
// (a property change, say) wakes it only to sleep again. There is no
// timeout to fall back on, as none is needed: while the window is inactive,
// whatever makes an SDL event reaches the program as data on the X
// connection or as a signal, and either ends the kernel wait. SDL's one
// event made by the clock alone, the key repeat, needs the keyboard focus
// that an inactive window has not.
//
// The quit signals are blocked only from the last look at Xlib's queue into
// the wait, which lets them through: not across the round trips, which a
// server that does not answer holds for ever, so that a second signal still
// ends the program at once. One that came since the pump before is not slept
// through: the pump and the look after it make SDL's quit of it.
void SleepOn(const SdlX11Window& connection)
{
    const int fd = XConnectionNumber(connection.display);
    const sigset_t quitSignals = QuitSignals();
    for (;;) {
        const int taken = QuitSignalsTaken();
        SDL_PumpEvents();
        // The window shown again may reach SDL only as a property change.
        NoticeWindowStateChange();
        if (EventQueued()) {
            break;
        }
        // Before Xlib's queue is looked at: the reply may bring events.
        ExpectWindow(connection);
        sigset_t previous;
        pthread_sigmask(SIG_BLOCK, &quitSignals, &previous);
        if (QuitSignalsTaken() != taken || XlibHoldsEvents(connection)) {
            pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            continue;
        }
        pollfd readable = {fd, POLLIN, 0};
        const int ready = ppoll(&readable, 1, nullptr, &previous);
        const int error = errno;
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if ((ready < 0 && error != EINTR) ||
            (ready > 0 && (readable.revents & (POLLERR | POLLHUP | POLLNVAL)))) {
            // The connection failed: SDL's own wait will hear of it.
            break;
        }
    }
}

} // namespace

bool SleepOnX11Connection()
{
    SdlX11Window connection;
    if (!GetSdlX11Window(connection) || XConnectionNumber(connection.display) < 0) {
        return false;
    }
    SleepOn(connection);
    return true;
}

} // namespace vantrel
