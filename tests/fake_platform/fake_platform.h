// A recording stand-in for the SDL 1.2, GLEW and OpenGL functions the
// program calls, linked in place of the real libraries. Every call is
// recorded in order as a line of text; results and failures are scripted.
//
// The event queue behaves like SDL's: events enter it in batches, and the
// keyboard snapshot changes when a key event enters the queue, not when the
// program polls it. The first batch is queued by Queue at once; each batch
// given to Later arrives when the program presents a frame or waits for an
// event. When the script has nothing left to deliver, the fake records
// "<out of input>" and queues SDL_QUIT, so that a loop under test always ends.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

struct _XDisplay; // Xlib's display, without Xlib's header and its macros
union _XEvent;
struct _xEvent;

namespace fake {

using Events = std::vector<SDL_Event>;

// A monitor's area on the screen, as XRandR names it.
struct Monitor {
    int x, y, width, height;
};

struct Script {
    int initResult = 0;
    int keyRepeatResult = 0;
    // One entry per SDL_SetVideoMode call, in order; calls past the end succeed.
    std::vector<bool> videoModeSucceeds;
    int toggleResult = 1;
    int pushResult = 0;
    bool keyboardUnavailable = false; // SDL_GetKeyState answers null
    unsigned glewInitResult = 0;      // GLEW_OK
    bool videoModeSet = false;        // a video mode is set before the test starts
    Uint8 linkedPatch = 60;           // SDL_Linked_Version: 1.2.60, the compatibility library
    bool xDisplayOpens = true;        // XOpenDisplay finds an X server
    const char* videoDriver = "x11";  // SDL_VideoDriverName once SDL is up
    bool wmInfoAvailable = true;      // SDL_GetWMInfo answers with an X11 window
    bool windowDestroyed = false;     // requests on SDL's window fail (BadWindow)
    // SDL_PumpEvents answers another client's event with a request that
    // fails with this error (0 for none) about pumpErrorResource.
    int pumpErrorCode = 0;
    unsigned long pumpErrorResource = 0;
    // An EWMH window manager that does fullscreen runs: the root names its
    // check window, a child of the root, and lists fullscreen as supported.
    bool ewmhWindowManager = true;
    // Further window properties XGetWindowProperty finds, by property name,
    // on whatever window it is asked about; they win over the window
    // manager's.
    std::map<std::string, std::vector<long>> properties;
    // The display SDL_GetWMInfo reports has a connection: a socket the fake
    // feeds with what WhileAsleep scripts; otherwise it has none (number -1).
    bool xConnection = false;
    // Keys the server has down when SDL_SetVideoMode runs. The classic
    // library (linkedPatch below 50) then starts its keyboard afresh: a
    // key-up queued for every key down in the snapshot, then the snapshot
    // made these keys, with no events, and the modifiers cleared.
    std::vector<SDLKey> keysDownAtServer;
    // The names of the X server's outputs, as XRandR reports them; an
    // Xwayland's are XWAYLAND0 and on.
    std::vector<std::string> outputNames = {"screen"};
    // What SDL_GetAppState answers: the window shown, under the pointer,
    // with the keyboard focus.
    Uint8 appState = SDL_APPACTIVE | SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS;
    // SDL's window is viewable (XGetWindowAttributes' map state), not
    // minimised under a window manager that unmaps it.
    bool windowViewable = true;
    // The monitors XRandR names; none, as before XRandR 1.5, unless given.
    std::vector<Monitor> monitors;
    // The size XGetGeometry reports for any window.
    unsigned windowWidth = 640, windowHeight = 480;
    // SDL2 beneath the compatibility library has its window on a Wayland
    // compositor (with videoDriver "wayland"): the connection is a socket
    // the fake compositor feeds with what FromCompositor scripts.
    bool waylandWindow = false;
    // Where the connection to the compositor breaks, leaving events for
    // SDL2 queued on it: in SDL's first pump (SDL2 then reports a quit and
    // the compatibility library pumps again at once), or in the first swap
    // (Mesa's read). A pump on a broken connection with events queued
    // records "<SDL2 loops on the broken connection>" and ends the process
    // with status 3, as libdecor's cairo plugin would loop there for ever.
    enum class Loss { never, inSdlPump, inSwap } compositorLoss = Loss::never;
    // The OpenGL driver has GLX_MESA_swap_control, found through
    // SDL_GL_GetProcAddress; it keeps what it was last set to.
    bool mesaSwapControl = false;
};

// The windows SDL_GetWMInfo names (the managed one on the classic library
// only, as the real ones do), and the screen the fake X server has.
const unsigned long sdlWindow = 0x200;
const unsigned long managedWindow = 0x201;
const unsigned long wmCheckWindow = 0x300;
const int screenWidth = 1024, screenHeight = 768;
// The atom XInternAtom gives the name (the same one every time).
unsigned long AtomNamed(const std::string& name);

using IoErrorHandler = int (*)(_XDisplay*);

// The handler last given to XSetIOErrorHandler.
IoErrorHandler InstalledIoErrorHandler();
// The Compose table setting as the input method would read it:
// "XCOMPOSEFILE unset", "XCOMPOSEFILE=PATH" where PATH does not open,
// "..., which cannot be mapped" where xkbcommon could not read it, or
// "XCOMPOSEFILE names a table with(out) sequences".
std::string ComposeSetting();

// The base of the ids the fake X server gives the program's resources.
const unsigned long ownResourceBase = 0x400000;
// Hands a protocol error (BadWindow in an X_GetGeometry request about
// `resource`, one of the program's own unless told) to the handler last
// given to XSetErrorHandler, as Xlib would; false if none. `code` and
// `request` give another error and request.
bool RaiseProtocolError(unsigned long resource = ownResourceBase + 7, int code = 3,
                        int request = 14);
// The serial the next request on the fake display gets (XNextRequest).
unsigned long NextSerial();
// The display the fake X server's requests go through.
_XDisplay* FakeDisplay();

// The filter last given to SDL_SetEventFilter.
using EventFilter = int (*)(const SDL_Event*);
EventFilter InstalledEventFilter();
using WireToEvent = int (*)(_XDisplay*, _XEvent*, _xEvent*);
// An X PropertyNotify of `property` on `window` read from the server: Xlib
// hands it to the conversion last given to XESetWireToEvent for
// PropertyNotify, if any, whose own predecessor is Xlib's.
void PropertyChangeFromServer(unsigned long window, const std::string& property);

// Forgets all calls, events and failures and makes `script` the new script.
// SDL's error text starts as `error`.
void Reset(const Script& script = Script(), const std::string& error = "");

// The script in force, and the calls recorded since the last Reset.
const Script& CurrentScript();
const std::vector<std::string>& Calls();
void Record(const std::string& call);

// From now on also writes each call, a line each, to `fd` as it is made, so
// that they outlive a process that ends abruptly.
void MirrorCallsTo(int fd);

// Events entering the queue now, and in a later batch.
void Queue(const std::vector<SDL_Event>& events);
void Later(const std::vector<SDL_Event>& events);

// The queue as it stands, and the modifier state SDL keeps.
std::vector<SDL_Event> Queued();
SDLMod Modifiers();
void SetModifiers(SDLMod modifiers);

// A key that went down before the test started: down in the snapshot, with
// no event left in the queue.
void Hold(SDLKey key);

// What comes in on the fake X connection, one entry at a time, in order:
// X traffic that SDL turns into `events` (none: an X event SDL makes
// nothing of, a property change say), or SIGTERM, which the fake answers as
// SDL does, with SDL_QUIT at the next pump. It arrives while the program
// sleeps on the connection, or, `early`, just after SDL's pump has read the
// connection and before the program looks at Xlib's queue. When nothing is
// left, "<out of input>" is recorded and X traffic brings SDL_QUIT.
// A pump that finds nothing new after the program last found Xlib's queue
// empty records "<woke for nothing>": the program did not sleep.
struct Arrival {
    Events events;
    bool quitSignal = false;
    bool early = false;
};
void WhileAsleep(const Arrival& arrival);

// What the fake compositor sends while the program sleeps on its
// connection, one entry at a time, in order: `events` for SDL, the answer
// to every frame callback asked so far (the window is shown), SIGTERM
// (answered as SDL does, with SDL_QUIT at the next pump), or the end of the
// connection. When nothing is left, "<out of input>" is recorded and SDL_QUIT
// comes.
struct FromCompositor {
    Events events;
    bool framesShown = false;
    bool quitSignal = false;
    bool lost = false;
};
void WhileAsleepOnCompositor(const FromCompositor& arrival);
// The compositor shows the window: it answers every frame callback asked
// so far, read from the connection by SDL's next pump.
void ShowFrames();
// SDL2 makes its window's surface anew (a callback asked on the old one is
// never answered).
void RemakeWaylandSurface();
// The clock SDL_GetTicks reads; it starts at 0 and moves only when told.
void AdvanceClock(Uint32 milliseconds);

// The surface the fake's SDL_SetVideoMode returns.
SDL_Surface* Surface();
// How a surface appears in the calls: "surface" for Surface(), else
// "another surface" or "NULL".
std::string SurfaceName(const SDL_Surface* surface);

// How an event appears in the calls: its type's name, or "event N".
std::string EventText(const SDL_Event& event);

// Event records for scripts.
SDL_Event Active(Uint8 gain, Uint8 state);
SDL_Event KeyDown(SDLKey key);
SDL_Event KeyUp(SDLKey key);
// A key-down the library's key repeat makes: the snapshot stays as it is.
SDL_Event Repeat(SDLKey key);
SDL_Event Motion(Uint8 state, Sint16 xrel, Sint16 yrel);
SDL_Event Button(Uint8 type, Uint8 button, Uint16 x, Uint16 y);
SDL_Event Resize(int w, int h);
SDL_Event OfType(Uint8 type);

// Between the fake's SDL and its X connection (fake_x.cpp).
void ResetConnection(bool open);
void EnterQueue(const SDL_Event& event);
void PumpConnection();
void ResetCompositor();
void PumpCompositor();
void SwapOnCompositor();

} // namespace fake
