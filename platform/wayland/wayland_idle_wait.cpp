// The sleep on the connection to the Wayland compositor while the window
// is inactive. Several readers share that connection (SDL2, Mesa's swap,
// the program's frame watch), each dispatching a queue of its own, so the
// sleep reads it as libwayland asks of them all: announce the read on the
// program's queue, sleep in ppoll, then read what came into every queue.
#include "platform/linux/linux_idle_sleeps.h"

#include "platform/linux/linux.h"
#include "platform/posix/posix_start_watch.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_frame_watch.h"

#include <SDL.h>
#include <wayland-client-core.h>

#include <poll.h>

namespace vantrel {

namespace {

// Sleeps until the connection has something to read or a quit signal
// comes, and reads it into the queues; a failed read leaves the connection
// in error, for the caller's next look.
void SleepOnce(wl_display* display, const sigset_t& unblocked)
{
    if (wl_display_prepare_read_queue(display, FrameAnswerQueue()) != 0) {
        return; // answers are waiting: handle them first
    }
    // What SDL left unsent (a frame's commit, say) must reach the compositor.
    wl_display_flush(display);
    pollfd readable = {wl_display_get_fd(display), POLLIN, 0};
    if (ppoll(&readable, 1, nullptr, &unblocked) > 0) {
        wl_display_read_events(display);
    } else {
        wl_display_cancel_read(display);
    }
}

} // namespace

// Sleeps until SDL's queue holds an event: input, a close, a quit signal,
// or the window shown again, which the frame watch tells as an activation.
// No timeout, as on X: what makes an SDL event comes as data on the
// connection or as a signal, and SDL2's key repeat, made by the clock,
// needs the keyboard focus an inactive window has not.
bool SleepOnWaylandConnection()
{
    wl_display* display = CompositorConnection();
    if (!display || !FrameAnswerQueue()) {
        return false;
    }
    // The quit signals are let through but in the wait, as on X
    // (x11_idle_wait.cpp): blocked only from the last look into it.
    const sigset_t quitSignals = QuitSignals();
    for (;;) {
        const int taken = QuitSignalsTaken();
        // Before SDL pumps again: after a loss SDL2 and libdecor loop on
        // the broken connection.
        EndIfCompositorLost();
        SDL_PumpEvents();
        if (EventQueued()) {
            break;
        }
        if (TakeFrameAnswers()) {
            continue;
        }
        sigset_t previous;
        pthread_sigmask(SIG_BLOCK, &quitSignals, &previous);
        if (QuitSignalsTaken() == taken) {
            SleepOnce(display, previous);
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
    return true;
}

} // namespace vantrel
