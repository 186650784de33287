// The quit of SIGINT and SIGTERM on the classic library, pushed by the main
// thread: the library's own handler pushes it from inside the signal, under
// the lock of the event queue that the interrupted thread may be taking or
// giving back (LeaveSdlQuitToTheLoop, platform/posix/posix_start_watch.h).
#include "platform/linux/linux.h"
#include "platform/posix/posix_start_watch.h"

#include <SDL.h>

namespace vantrel {

// As the library's handler makes it: only while SDL_QUIT is enabled, and
// through the program's event filter.
void PushSignalledQuit()
{
    if (!TakeQuitToPush() || SDL_EventState(SDL_QUIT, SDL_QUERY) != SDL_ENABLE) {
        return;
    }
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    const SDL_EventFilter filter = SDL_GetEventFilter();
    if (!filter || filter(&quit) != 0) {
        SDL_PushEvent(&quit);
    }
}

} // namespace vantrel
