// The event loop: drains SDL's queue one event a turn, hands each event to
// its handler, and draws a frame whenever the queue is empty.
#include "shell/shell.h"

#include "display/display.h"
#include "display/wayland_connection.h"
#include "shell/idle_wait.h"

#include <cstdio>
#include <cstdlib>

bool appActive = false;
bool mouseFocus = false;
bool inputFocus = false;

namespace {

// SDL_PushEvent copies the event, so one record serves every request.
SDL_Event quitEvent;

void RequestQuit()
{
    quitEvent.type = SDL_QUIT;
    if (SDL_PushEvent(&quitEvent) == -1) {
        printf("SDL_QUIT event can't be pushed: %s\n", SDL_GetError());
        exit(1);
    }
}

// Judged by the keyboard as it is now, not by the key the event names, so
// a held Escape or F1 acts on every key-down, repeats included.
void HandleKeys(SDL_Event* /*event*/)
{
    const Uint8* keys = SDL_GetKeyState(nullptr);
    if (!keys) {
        return;
    }
    if (keys[SDLK_ESCAPE]) {
        RequestQuit();
    }
    if (keys[SDLK_F1]) {
        SwitchFullscreen();
    }
}

void UpdateActivityFlags(const SDL_ActiveEvent& active)
{
    const bool gained = active.gain != 0;
    if (active.state & SDL_APPACTIVE) {
        appActive = gained;
    }
    if (active.state & SDL_APPMOUSEFOCUS) {
        mouseFocus = gained;
    }
    if (active.state & SDL_APPINPUTFOCUS) {
        inputFocus = gained;
    }
}

void DispatchMotion(const SDL_MouseMotionEvent& motion)
{
    // Only the left button alone is a drag; any other button state is
    // neither a drag nor a hover.
    if (motion.state == SDL_BUTTON(SDL_BUTTON_LEFT)) {
        OnMouseDrag(motion.xrel, motion.yrel);
    } else if (motion.state == 0) {
        OnMouseHover(motion.xrel, motion.yrel);
    }
}

// Returns false once the event asks the loop to end.
bool Dispatch(SDL_Event& event)
{
    switch (event.type) {
    case SDL_ACTIVEEVENT:
        UpdateActivityFlags(event.active);
        break;
    case SDL_KEYDOWN:
        HandleKeys(&event);
        break;
    case SDL_MOUSEMOTION:
        DispatchMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
        OnMouseButton(event.button.button, event.button.state, event.button.x, event.button.y);
        break;
    case SDL_VIDEORESIZE:
        FollowWindowSize(event.resize.w, event.resize.h);
        break;
    case SDL_QUIT:
        EndIfCompositorLost();
        return false;
    default:
        break;
    }
    return true;
}

} // namespace

void RunEventLoop()
{
    SDL_Event E;
    bool looping = true;
    while (looping) {
        if (SDL_PollEvent(&E)) {
            looping = Dispatch(E);
            continue;
        }
        if (!appActive) {
            // Nothing to show anyone: sleep until something happens, then
            // draw one frame for it.
            WaitForEvent();
        }
        DrawFrame(screen);
        PresentFrame();
    }
}
