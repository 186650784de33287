// The desktop's event loop: drains SDL's queue one event a turn and draws a
// frame whenever it is empty, sleeping first while the window is inactive.
#include "shell/shell.h"

#include "display/desktop.h"
#include "display/platform.h"

namespace vantrel {

void RunEventLoop()
{
    BeginEventLoop();
    SDL_Event E;
    bool looping = true;
    while (looping) {
        BeforePoll();
        if (SDL_PollEvent(&E)) {
            MakeMouseUnitsPixels(E);
            looping = DispatchEvent(E);
            continue;
        }
        if (!appActive) {
            // Nothing to show anyone: sleep until something happens, then
            // draw one frame for it.
            WaitForEvent();
        }
        DrawNextFrame();
    }
}

} // namespace vantrel
