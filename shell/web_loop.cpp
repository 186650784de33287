// The web's event loop. The browser cannot be kept waiting: each of its
// animation frames runs the loop's turns, one event a turn, until the queue
// is empty, and then the turn that draws the frame, which the browser shows
// as the callback returns. A hidden page gets no animation frames: it draws
// nothing and takes no time until it is shown again.
#include "shell/shell.h"

#include "display/display.h"
#include "display/platform.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

namespace vantrel {

namespace {

// The browser's SDL tells of the page's visibility and focus as SDL2's
// window events; the skeleton and the program hear of them as SDL 1.2's
// activation events.
bool TakeActivity(const SDL_Event& event, SDL_Event& active)
{
    active = {};
    active.type = SDL_ACTIVEEVENT;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
        active.active.state = SDL_APPACTIVE;
        active.active.gain = event.window.event == SDL_WINDOWEVENT_SHOWN;
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        active.active.state = SDL_APPINPUTFOCUS;
        active.active.gain = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
        return true;
    default:
        return false;
    }
}

// The browser's SDL fills a key's unicode with its symbol where the key
// makes no character (F1, the arrows): SDL 1.2 gives 0 there.
void MendUnicode(SDL_KeyboardEvent& key)
{
    if ((key.keysym.sym & SDLK_SCANCODE_MASK) && key.keysym.unicode == Uint32(key.keysym.sym)) {
        key.keysym.unicode = 0;
    }
}

// The next event as SDL 1.2 has it; false when the queue is empty.
bool PollEvent(SDL_Event& event)
{
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            MendUnicode(event.key);
        }
        if (event.type != SDL_WINDOWEVENT) {
            return true;
        }
        SDL_Event active;
        if (TakeActivity(event, active)) {
            event = active;
            return true;
        }
    }
    return false;
}

void TurnsOfOneFrame()
{
    SDL_Event E;
    BeforePoll();
    while (PollEvent(E)) {
        if (!DispatchEvent(E)) {
            emscripten_cancel_main_loop();
            EndProgram();
        }
    }
    DrawNextFrame();
}

} // namespace

void RunEventLoop()
{
    BeginEventLoop();
    // Frames wait for the display as the browser's always do; a swap
    // interval of n draws on every n-th.
    emscripten_set_main_loop(TurnsOfOneFrame, 0, false);
    emscripten_set_main_loop_timing(EM_TIMING_RAF, settings.swapInterval > 0 ? settings.swapInterval : 1);
    // The first turns now, as the desktop's loop begins with them: the first
    // frame is shown with the browser's next, not drawn in the one after.
    TurnsOfOneFrame();
    // Back to the browser, which calls the turns from now on; main's
    // stack unwinds without running what follows its call of this.
    emscripten_unwind_to_js_event_loop();
}

} // namespace vantrel
