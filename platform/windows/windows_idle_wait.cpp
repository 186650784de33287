// The wait for an event while the window shows nothing. SDL 1.2's
// SDL_WaitEvent pumps and looks at its queue every 10 ms, some hundred
// wake-ups a second (under wine, nearly six hundred); here the thread sleeps
// in the kernel until a message comes for the window or the console sends
// a quit.
#include "platform/windows/windows_platform.h"

#include <windows.h>

namespace vantrel {

namespace {

bool EventQueued()
{
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) != 0;
}

} // namespace

void WaitForEvent()
{
    HANDLE quit = ConsoleQuitEvent();
    bool shown = WindowShows();
    while (!EventQueued() && !ConsoleQuitCame() && shown == WindowShows()) {
        // MWMO_INPUTAVAILABLE: messages already in the queue, which SDL's
        // pump may have left there, end the wait too.
        MsgWaitForMultipleObjectsEx(quit ? 1 : 0, quit ? &quit : nullptr, INFINITE, QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        SDL_PumpEvents();
    }
}

} // namespace vantrel
