// The web's event loop. The browser cannot be kept waiting: each of its
// animation frames runs the loop's turns, one event a turn, until the queue
// is empty, and then the turn that draws the frame, which the browser shows
// as the callback returns. A hidden page gets no animation frames: it draws
// nothing and takes no time until it is shown again.
#include "core/platform.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

namespace vantrel {

namespace {

// The browser's SDL tells of the page's visibility and focus as SDL2's
// window events; the skeleton and the program hear of them as SDL 1.2's
// activation events, made in the window event's place.
bool TakeActivity(SDL_Event& event)
{
    const Uint8 change = event.window.event;
    switch (change) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_HIDDEN:
        event.active.state = SDL_APPACTIVE;
        event.active.gain = change == SDL_WINDOWEVENT_SHOWN;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        event.active.state = SDL_APPINPUTFOCUS;
        event.active.gain = change == SDL_WINDOWEVENT_FOCUS_GAINED;
        break;
    default:
        return false;
    }
    event.type = SDL_ACTIVEEVENT;
    return true;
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
        if (event.type != SDL_WINDOWEVENT || TakeActivity(event)) {
            return true;
        }
    }
    return false;
}

void TurnsOfOneFrame()
{
    SDL_Event E;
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
    // The page's one loop begins with the keys as the program starts, none
    // down: clearing them once more (BeginEventLoop) would bring the C
    // library's memset onto the page for nothing.
    //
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
