// What a platform gives the skeleton. The code every platform shares (the
// entry and start-up order in shell/main.cpp, the event loop in
// shell/event_loop.cpp, the video surface in display/video_surface.cpp)
// reaches the window system only through these; each platform defines all
// of them in files named for it. The desktop's (X11 and Wayland, on either
// SDL 1.2 library) are display/desktop_platform.cpp and the parts it
// chooses from (x11_*, wayland_*, classic_*, video_driver.cpp,
// shell/idle_wait.cpp and the sleeps beside it).
#pragma once

#include <SDL.h>

namespace vantrel {

// The start, watched until the window is open, so that a display that
// does not answer cannot hold it for ever: at entry, before anything
// reaches the display (WatchStart); once SDL's environment is settled
// (WatchStartDisplay); and SDL's video start under the watch
// (StartSdlVideoWatched, which answers as StartSdlVideo does). The watch
// ends as the window opens (AfterWindowOpens).
void WatchStart();
void WatchStartDisplay();
int StartSdlVideoWatched(bool takesText);

// Before SDL starts: the environment SDL needs to reach the display, and
// the handlers that end the process at once when the display is lost.
void PrepareVideoDriver();

// Starts SDL's video subsystem (SDL_InitSubSystem), SDL itself already
// started: for a program that takes no text, without the input method's
// Compose table until the window is open. Answers as SDL_InitSubSystem does.
int StartSdlVideo(bool takesText);

// SDL_Quit, to run as the process ends (exit), after the exit handlers the
// program registers itself, which may still use SDL.
void QuitSdlAtExit();

// Just before the window opens, and once it is open: whatever the platform
// watches on the window (its state, the compositor's connection) is set up.
void BeforeWindowOpens();
void AfterWindowOpens();

// One of the skeleton's diagnostic lines, what failed and why ("Unable to
// open SDL: ..."), where the program's own output goes: standard output on
// the desktop, the console on the web. Put together without printf, whose
// formatting would weigh more on a page than the rest of the skeleton.
void PrintLine(const char* what, const char* why);

// With the context current, before the program's PrepareGl: GLEW loads the
// context's entry points and its flags (glewInit), where it needs to.
void LoadGlEntryPoints();

// Once SDL answered with a surface: whether the window has its OpenGL
// context, with SDL's error text set when it has not. SDL on the desktop
// answers no surface instead; the browser's answers one without WebGL.
bool WindowHasGlContext();

// Fills the new window's surface with transparent black (SDL_FillRect)
// where SDL gives an OpenGL window's surface pixels; the browser's SDL has
// none, and its fill fails there.
void ClearNewSurface(SDL_Surface* surface);

// Switches SDL's video surface between windowed and fullscreen the way
// that works where the program runs; false, with SDL's error text set,
// when it is refused.
bool SwitchPlatformFullscreen(SDL_Surface* surface);

// Sets how many frames each swap waits for, and answers the number in
// force afterwards, or -1 with SDL's error set where it cannot be set.
int SetPlatformSwapInterval(int interval);
// The OpenGL drawable's size in pixels now.
void GetPlatformDrawableSize(int& width, int& height);

// Makes the OpenGL drawable follow the window to a new size; the size may
// come back changed, to the drawable's own.
void FollowDrawableToWindow(int& width, int& height);

// The size the scene's viewport was last given (ResizeViewport).
void NoteViewport(int width, int height);

// Before every frame: hands the scene a drawable size the window system
// changed without an event.
void FollowDrawable();

// Around every swap: what the platform checks or asks for there.
void BeforeSwap();
void AfterSwap();

// Before every poll of the loop: tells the loop, through SDL's queue, what
// the window system said of the window that SDL did not pass on.
void BeforePoll();

// Every motion event before the loop hands it on: its relative motion made
// the pointer's since the motion before, where the library counts it from
// a position of its own.
void MakeRelativeMotionExact(SDL_MouseMotionEvent& motion);

// Once the loop hears that the window is shown: whatever waited for it (a
// grab of the input asked meanwhile).
void AfterWindowShown();

// Whether a key-up of key waits in SDL's queue, behind the key-down the
// loop handles.
bool KeyUpQueued(SDLKey key);

// On every SDL_QUIT, before the loop ends: ends the process with status 1
// when the quit is SDL's report of a lost display, not the user's.
void EndIfDisplayLost();

// True once SIGINT or SIGTERM came after the window opened. SDL makes the
// same SDL_QUIT of them as of a close, and a program that takes the close
// is still ended by them.
bool QuitSignalled();

// What drives the event loop's turns (RunEventLoop, shell/shell.h): the
// desktop's loop, which sleeps while the window is inactive
// (shell/desktop_loop.cpp), or the browser's animation frames, since a
// page cannot keep the browser waiting (shell/web_loop.cpp).

} // namespace vantrel
