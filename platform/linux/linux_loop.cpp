// The desktop's event loop: drains SDL's queue one event a turn and draws a
// frame whenever it is empty, sleeping first while the window is inactive.
#include "platform/linux/linux.h"

namespace vantrel {

namespace {

// What the libraries leave wrong in an event, mended before the skeleton
// and the program see it: SDL2's Wayland mouse in points, the classic
// library's first relative motion.
void MendEvent(SDL_Event& event)
{
    MakeMouseUnitsPixels(event);
    if (event.type == SDL_MOUSEMOTION && LinkedToClassicSdl()) {
        MakeClassicMotionExact(event.motion);
    }
}

// Whether the window is shown once the loop has handled the event.
bool ShownAfter(const SDL_Event& event)
{
    if (event.type == SDL_ACTIVEEVENT && (event.active.state & SDL_APPACTIVE)) {
        return event.active.gain != 0;
    }
    return appActive;
}

} // namespace

void RunEventLoop()
{
    BeginEventLoop();
    SDL_Event E;
    bool looping = true;
    while (looping) {
        NoticeWindowStateChange();
        PushSignalledQuit();
        if (SDL_PollEvent(&E)) {
            MendEvent(E);
            // A grab asked while the window was hidden, taken as it is
            // shown, before anyone hears that it is.
            if (E.type == SDL_ACTIVEEVENT && ShownAfter(E)) {
                TakeKeptGrab();
            }
            looping = DispatchEvent(E);
            continue;
        }
        if (!appActive) {
            // Nothing to show anyone: sleep until something happens, then
            // draw one frame for it.
            WaitForEvent();
        }
        FollowDrawable();
        DrawNextFrame();
    }
}

} // namespace vantrel
