// The event loop's turns: each event handed to its handler and then to the
// program, and the frame drawn whenever the queue is empty. What drives the
// turns is the platform's: a loop of its own on the desktop
// (shell/desktop_loop.cpp), the browser's animation frames on the web
// (shell/web_loop.cpp).
#include "shell/shell.h"

#include "display/display.h"
#include "display/platform.h"

#include <cstdio>
#include <cstdlib>

bool appActive = false;
bool mouseFocus = false;
bool inputFocus = false;

namespace {

// SDL_PushEvent copies the event, so one record serves every request.
SDL_Event quitEvent;

} // namespace

void RequestQuit()
{
    quitEvent.type = SDL_QUIT;
    if (SDL_PushEvent(&quitEvent) == -1) {
        printf("SDL_QUIT event can't be pushed: %s\n", SDL_GetError());
        exit(1);
    }
}

namespace vantrel {

namespace {

// True when the key-down is for `key`, or `key` is held as it is handled.
// The keyboard as it is now makes a held Escape or F1 act on every
// key-down, whichever key it names, repeats included; the key the event
// names counts too, since a quick tap is often released before its
// key-down is handled, and the snapshot then says "up".
bool KeyActs(const SDL_KeyboardEvent& event, const Uint8* keys, SDLKey key)
{
    return event.keysym.sym == key || (keys && keys[key]);
}

void HandleKeys(SDL_Event* event)
{
    const Uint8* keys = SDL_GetKeyState(nullptr);
    if (KeyActs(event->key, keys, SDLK_ESCAPE)) {
        RequestQuit();
    }
    if (KeyActs(event->key, keys, SDLK_F1)) {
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

// The skeleton's own handling of the event; false once it asks the loop to
// end.
bool Handle(SDL_Event& event)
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
        EndIfDisplayLost();
        return false;
    default:
        break;
    }
    return true;
}

} // namespace

// Then the program's own answer, to every event.
bool DispatchEvent(SDL_Event& event)
{
    const bool goOn = Handle(event);
    OnEvent(event);
    return goOn;
}

void DrawNextFrame()
{
    FollowDrawable();
    DrawFrame(screen);
    PresentFrame();
}

} // namespace vantrel
