// The seam between the portable core (core/) and a platform (platform/NAME/).
// The core reaches a window system only through the entries of the first
// half, one a feature; each platform defines every one of them in its own
// folder. A platform reaches the core only through the second half.
//
// The platforms: platform/linux/ (X11 and Wayland, on either SDL 1.2
// library, chosen at run time; its parts are in posix/, x11/, wayland/,
// sdl_classic/ and sdl_compat/) and platform/web/ (a browser, through
// Emscripten). CMake builds the one the compiler targets
// (platform/NAME/platform.cmake).
#pragma once

#include <vantrel/vantrel.h>

namespace vantrel {

// ---- What a platform gives the core ----------------------------------------

// The process. Before anything opens a descriptor, and before the program's
// ConfigureProgram prints: standard streams the program can always write to
// (closed ones opened onto /dev/null, a broken pipe harmless on POSIX).
void SecureStandardStreams();

// The start, once the run's settings are known and before SDL starts: the
// start watched until the window opens, so that a display that never
// answers cannot hold it for ever (the quit signals end it at once, a
// silent display past a bound ends it with its line), and the environment
// SDL needs to reach the display, with what ends the process at once when
// the display is lost.
void PrepareStart();

// SDL's video subsystem started, SDL itself already started, under the
// start's watch: for a program that takes no text, without the input
// method's Compose table until the window is open. Answers as
// SDL_InitSubSystem does.
int StartSdlVideo(bool takesText);

// SDL_Quit, to run as the process ends (exit), after the exit handlers the
// program registers itself, which may still use SDL.
void QuitSdlAtExit();

// One of the skeleton's diagnostic lines, what failed and why ("Unable to
// open SDL: ..."), where the program's own output goes: standard output on
// the desktop, the console on the web.
void PrintLine(const char* what, const char* why);

// The window. Just before SDL opens it: what the platform watches while it
// opens (a crash of the libraries there, the window's state).
void BeforeWindowOpens();
// Just after the skeleton asks SDL for the window's OpenGL attributes, and
// before the program's PrepareWindow may change any: the requests the
// platform's SDL needs put otherwise to find the pixel format they mean.
void AdjustGlAttributes();
// The surface SDL answered, or null for none: whether the window has its
// OpenGL context, with SDL's error text set when it has not (for none, the
// platform may name a cause SDL could not tell); where it has, its pixels,
// if SDL gives an OpenGL window any, filled with transparent black.
bool TakeNewWindow(SDL_Surface* surface);
// The window is open and captioned: what the platform follows on it from
// now on, and the end of the start's watch.
void AfterWindowOpens();

// With the context current, before the program's PrepareGl: the context's
// entry points and GLEW's flags loaded (glewInit), where GLEW needs that.
void LoadGlEntryPoints();

// Switches SDL's video surface between windowed and fullscreen the way that
// works where the program runs; false, with SDL's error text set, when it is
// refused.
bool SwitchPlatformFullscreen(SDL_Surface* surface);

// The drawable follows the window to a new size (an SDL_VIDEORESIZE), then
// the scene is given the drawable's size (GiveViewport).
void FollowWindowSize(int width, int height);

// The window's size limits and shape (the settings' minWidth to
// aspectHeight) as they are now, once the window is open and after every
// change: told to the window system, kept by the platform where nothing
// else keeps them (a resize that leaves them is answered with one back into
// them), and the window, where it is windowed and outside them, resized
// into them. Fullscreen covers the monitor whatever they are.
void KeepWindowLimits();

// Sets how many frames each swap waits for, and answers the number in force
// afterwards, or -1 with SDL's error set where it cannot be set.
int SetPlatformSwapInterval(int interval);
// The OpenGL drawable's size in pixels now.
void GetPlatformDrawableSize(int& width, int& height);

// Presents the frame drawn into the back buffer (SDL_GL_SwapBuffers), with
// what the platform checks around the swap.
void PresentFrame();

// Whether a key-up of key waits in SDL's queue, behind the key-down the loop
// handles.
bool KeyUpQueued(SDLKey key);

// On every SDL_QUIT, before the loop ends: ends the process with status 1
// where the quit is the platform's report of a lost display; otherwise true
// where it came from outside the window (Ctrl+C, SIGTERM), which ends even a
// program that takes the close.
bool QuitFromOutside();

// The loop: turns of DispatchEvent for each event and DrawNextFrame with the
// queue empty, until a turn answers false; then it returns. The desktop's
// sleeps while the window is inactive. A page cannot keep the browser
// waiting: its turns run in the browser's animation frames, and the turn
// that ends the loop calls EndProgram itself.
void RunEventLoop();

// ---- What the core gives a platform ----------------------------------------

// The settings in force for this run (core/settings.cpp).
extern VantrelSettings settings;

// The mode the window is opened with, and set again with where a library
// needs that to follow a resize: the settings' frame or none.
extern const int windowDepth;
Uint32 WindowFlags();

// A loop's turns. What a loop begins with: nothing known yet of which keys
// are down. Then the skeleton's and the program's handling of each event,
// false once the loop is to end; and one frame, drawn by the program into
// the back buffer and presented (PresentFrame).
void BeginEventLoop();
bool DispatchEvent(SDL_Event& event);
void DrawNextFrame();
// After the loop: StopApp, then the end with status 0.
[[noreturn]] void EndProgram();

// Hands the scene the drawable's size (ResizeViewport), and keeps it.
void GiveViewport(int width, int height);
// The size the scene was last given.
extern int viewportWidth;
extern int viewportHeight;

// Whether the settings limit the window's size or shape, and the size
// nearest width x height that they allow: within the limits, and at the
// aspect ratio the largest size inside it (core/window_limits.cpp).
bool WindowSizeLimited();
void LimitWindowSize(int& width, int& height);

// Tells the event loop, through SDL's queue, that the window was hidden (a
// loss of SDL_APPACTIVE) or shown again (its gain), where SDL does not.
void TellLoopWindowShown(bool shown);

} // namespace vantrel
