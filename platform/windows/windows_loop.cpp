// The Windows event loop: drains SDL's queue one event a turn and draws a
// frame whenever it is empty, sleeping first while the window shows
// nothing. Whether it shows is Windows' answer (IsIconic), looked at before
// every poll: SDL's windib driver tells a minimise only as a loss of the
// input focus, and the loss of SDL_APPACTIVE late, as the window comes
// back.
#include "platform/windows/windows_platform.h"
#include "platform/sdl_classic/classic_motion.h"

namespace vantrel {

namespace {

bool quitHanded = false;
// What the loop was last told of the window's showing.
bool shownTold = false;

// A quit from the console, handed to the program on the main thread.
void HandOnConsoleQuit()
{
    if (ConsoleQuitCame() && !quitHanded) {
        quitHanded = true;
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

// The loop hears of the window's showing from Windows alone: SDL's own
// word on SDL_APPACTIVE is dropped, and Windows' is told as it changes.
void NoticeWindowShowing()
{
    const bool shown = WindowShows();
    if (shown != shownTold) {
        shownTold = shown;
        TellLoopWindowShown(shown);
    }
}

// False for an event left with nothing to tell once SDL's word on
// SDL_APPACTIVE, where it differs from Windows', is taken out of it.
bool MendEvent(SDL_Event& event)
{
    if (event.type == SDL_MOUSEMOTION) {
        MakeClassicMotionExact(event.motion);
    }
    if (event.type != SDL_ACTIVEEVENT || !(event.active.state & SDL_APPACTIVE)) {
        return true;
    }
    if ((event.active.gain != 0) != WindowShows()) {
        event.active.state &= ~SDL_APPACTIVE;
    }
    return event.active.state != 0;
}

} // namespace

void RunEventLoop()
{
    BeginEventLoop();
    SDL_Event E;
    bool looping = true;
    shownTold = appActive;
    while (looping) {
        HandOnConsoleQuit();
        NoticeWindowShowing();
        if (SDL_PollEvent(&E)) {
            looping = !MendEvent(E) || DispatchEvent(E);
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
