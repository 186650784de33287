// The event loop's turns: each event handed to its handler and then to the
// program, and the frame drawn whenever the queue is empty. What drives the
// turns is the platform's: a loop of its own on the desktop
// (platform/linux/linux_loop.cpp), the browser's animation frames on the web
// (platform/web/web_loop.cpp).
#include "core/platform.h"

#include "core/display.h"

#include <array>
#include <cstdlib>

bool appActive = false;
bool mouseFocus = false;
bool inputFocus = false;

namespace {

// SDL_PushEvent copies the event, so one record serves every request.
SDL_Event quitEvent;
// The program asked for the end: the next SDL_QUIT ends the loop even where
// the program takes the close.
bool quitRequested = false;

} // namespace

void RequestQuit()
{
    quitRequested = true;
    quitEvent.type = SDL_QUIT;
    if (SDL_PushEvent(&quitEvent) == -1) {
        vantrel::PrintLine("SDL_QUIT event can't be pushed", SDL_GetError());
        exit(1);
    }
}

namespace vantrel {

namespace {

// Keys whose key-down the loop has handled and whose key-up it has not.
std::array<bool, SDLK_LAST> keysDown = {};

// Whether the loop handled a key-down of `key` and no key-up since. A
// symbol outside SDL's range (an event the program made up) is never down.
bool KeyIsDown(SDLKey key)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-constant-array-index): bounded first
    return size_t(key) < keysDown.size() && keysDown[key];
}

void NoteKey(SDLKey key, bool down)
{
    if (size_t(key) < keysDown.size()) {
        keysDown[key] = down; // NOLINT(cppcoreguidelines-pro-bounds-constant-array-index)
    }
}

// True when the key-down is for `key`, or `key` is held as it is handled.
// The keyboard as it is now makes a held Escape act on every key-down,
// whichever key it names, repeats included; the key the event names counts
// too, since a quick tap is often released before its key-down is handled,
// and the snapshot then says "up".
bool KeyActs(const SDL_KeyboardEvent& event, const Uint8* keys, SDLKey key)
{
    return event.keysym.sym == key || (keys && keys[key]);
}

// A key-down for a key already released, that no new press made: the
// compatibility library's key repeat re-arms after the key-up once unicode
// translation is on, and would repeat the key until it is pressed again. A
// new press leaves the key down in the snapshot, or, released already, its
// key-up in the queue behind it. Text composed from several keys (a dead
// key, then a letter) comes on the classic library as a key-down of no
// key, which no key-up follows.
bool RepeatAfterKeyUp(const SDL_KeyboardEvent& event, const Uint8* keys)
{
    const SDLKey key = event.keysym.sym;
    if (!keys || key == SDLK_UNKNOWN || size_t(key) >= keysDown.size()) {
        return false; // no key of SDL's, and no state of it to read
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-constant-array-index): bounded above
    return !keysDown[key] && !keys[key] && !KeyUpQueued(key);
}

// F1 switches once per press: a switch is no action to repeat.
void HandleKeys(SDL_Event* event, const Uint8* keys, bool pressed)
{
    if (!settings.takesEscape && KeyActs(event->key, keys, SDLK_ESCAPE)) {
        RequestQuit();
    }
    if (!settings.takesF1 && pressed && event->key.keysym.sym == SDLK_F1) {
        ToggleFullscreen();
    }
}

// False for a key-down that is no key's: it reaches nobody.
bool TakeKeyDown(SDL_Event& event)
{
    const Uint8* keys = SDL_GetKeyState(nullptr);
    if (RepeatAfterKeyUp(event.key, keys)) {
        return false;
    }
    const bool pressed = !KeyIsDown(event.key.keysym.sym);
    NoteKey(event.key.keysym.sym, true);
    HandleKeys(&event, keys, pressed);
    return true;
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

// A quit ends the loop unless it is the close of a program that takes it.
bool QuitEnds()
{
    const bool fromOutside = QuitFromOutside();
    if (settings.takesClose && !quitRequested && !fromOutside) {
        return false;
    }
    quitRequested = false; // answered
    return true;
}

// The skeleton's own handling of the event; false once it asks the loop to
// end.
bool Handle(SDL_Event& event)
{
    switch (event.type) {
    case SDL_ACTIVEEVENT:
        UpdateActivityFlags(event.active);
        break;
    case SDL_KEYUP:
        NoteKey(event.key.keysym.sym, false);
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
        return !QuitEnds();
    default:
        break;
    }
    return true;
}

} // namespace

void BeginEventLoop()
{
    keysDown = {};
}

// Then the program's own answer, to every event.
bool DispatchEvent(SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN && !TakeKeyDown(event)) {
        return true;
    }
    const bool goOn = Handle(event);
    OnEvent(event);
    OnEvent(&event);
    return goOn;
}

void DrawNextFrame()
{
    DrawFrame(screen);
    PresentFrame();
}

} // namespace vantrel
