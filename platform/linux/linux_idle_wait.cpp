// The wait for an event while the window is inactive. SDL 1.2's own
// SDL_WaitEvent, in both libraries, pumps and looks at its queue every
// 10 ms: a hundred wake-ups a second that keep the CPU out of its deep idle
// states. Where SDL reads its events from a connection the program can
// reach, X or Wayland, the program sleeps in the kernel on it instead, and
// wakes only when the server sends something or a signal arrives.
#include "platform/linux/linux.h"
#include "platform/linux/linux_idle_sleeps.h"

#include <SDL.h>

namespace vantrel {

bool EventQueued()
{
    PushSignalledQuit();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) != 0;
}

sigset_t QuitSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

void WaitForEvent()
{
    if (!SleepOnX11Connection()) {
        SleepOnWaylandConnection();
    }
    // Returns at once when the sleep ended on an event, and is SDL's own
    // wait where there is no connection to sleep on.
    SDL_WaitEvent(nullptr);
}

} // namespace vantrel
