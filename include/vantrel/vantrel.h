// What a program made from the vantrel skeleton defines, and what the
// skeleton gives it. This is the one header a program includes; everything
// else the skeleton has is its own, kept in namespace vantrel where a
// program's names cannot reach it. It reads as C (C99) and as C++: the
// hooks and calls have C linkage in both, so that a program may be written
// in either.
//
// A program's life: the skeleton hands the command line and the settings
// declared in vantrel_add_program to ConfigureProgram, before SDL starts;
// then it starts SDL, calls PrepareWindow, opens the window with the
// settings, runs glewInit, then PrepareGl, the first ResizeViewport and
// StartApp; then the event loop, which hands every event to the
// skeleton's own handling and then to the hooks, and draws a frame
// (DrawFrame, then the swap) whenever the queue is empty; then StopApp,
// with the context still current, and exit.
#pragma once

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <vantrel/web_sdl.h>
#endif

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The window, its OpenGL context and the keys of one run. ConfigureProgram
// gets them as declared with the program and may change any of them.
// NOLINTNEXTLINE(modernize-use-using): C reads this too
typedef struct VantrelSettings {
    const char* caption; // the window's caption
    int width, height;   // the window's first size, at least 1x1
    // Kept while the window is windowed, in the units of its size (fullscreen
    // covers the monitor): the smallest and largest size it may take, 0 for
    // no limit on that side, and its width to its height, 0:0 for any shape.
    int minWidth, minHeight;
    int maxWidth, maxHeight;
    int aspectWidth, aspectHeight;
    int depthBits;       // bits of the depth buffer asked for, 0 for none
    int stencilBits;     // bits of the stencil buffer, 0 for none
    int alphaBits;       // bits of alpha in the colour buffer, 0 for none
    int samples;         // samples per pixel of a multisampled buffer, 0 for none
    int swapInterval;    // frames each swap waits for: 0 as fast as the driver presents
    bool stereo;         // ask for a stereo buffer first, then mono
    bool fullscreen;     // switch to fullscreen as soon as the window is open
    bool borderless;     // a window without the window manager's frame (SDL_NOFRAME)
    bool takesText;      // dead keys and Compose sequences compose (see TEXT_INPUT)
    // F1 switches the monitor to the video mode nearest the window's size,
    // as SDL 1.2's own fullscreen does; otherwise it keeps the monitor's.
    bool fullscreenChangesMode;
    // Keys and requests the program answers itself instead of the skeleton:
    // they reach OnEvent and the skeleton does nothing with them.
    bool takesEscape; // Escape does not quit
    bool takesF1;     // F1 does not switch fullscreen
    bool takesClose;  // closing the window reaches OnEvent as SDL_QUIT and the loop
                      // goes on; RequestQuit, Ctrl+C and SIGTERM still end it
} VantrelSettings;

// ConfigureProgram's answer that lets the program run on.
#define VANTREL_RUN (-1)

// Hook that runs first, before SDL starts, so without a display too: the
// command line and the settings for this run, as declared. It may change
// the settings, and answers VANTREL_RUN to go on, or an exit status (0 or
// more) to end the program at once with it (after printing its usage,
// say). The default changes nothing and answers VANTREL_RUN.
int ConfigureProgram(int argc, char** argv, VantrelSettings* settings);
// Hook that runs once SDL's video has started, the OpenGL attributes of the
// settings requested, and before the window opens: the place for
// SDL_WM_SetIcon and further SDL_GL_SetAttribute calls (which win over the
// skeleton's). The default does nothing.
void PrepareWindow(void);

// Hooks every program defines.
bool PrepareGl(void);                       // once, context current, glewInit done; false ends
                                            // the program with "Can't init GL: " and SDL's error
void DrawFrame(SDL_Surface* surface);       // one frame into the back buffer; the skeleton
                                            // presents it
void ResizeViewport(int width, int height); // the drawable's size in pixels, at start and after
                                            // every resize or fullscreen switch; can be 0 high

// Hooks with defaults in the skeleton; a program defines those it needs.
bool StartApp(void); // once, before the loop; false ends it with "App init failed: " and SDL's
                     // error. The default does nothing and returns true.
void StopApp(void);  // once, after the loop, context still current
// Every event the loop takes, after the skeleton's own handling (Escape,
// F1, resize, activity): keys down and up with their symbols, modifiers
// and, once the program calls SDL_EnableUNICODE(1), their text (composed
// from dead keys and Compose sequences where the program is declared with
// TEXT_INPUT, vantrel_add_program); buttons
// down and up; motion; resize; activity; quit. A C program defines this
// form; a C++ program may define it or the one below (both are called).
void OnEvent(const SDL_Event* event);
void OnMouseButton(Uint8 button, Uint8 state, Uint16 x, Uint16 y); // a button went down;
                                                                   // 4 and 5 are the wheel
void OnMouseDrag(Sint16 xrel, Sint16 yrel);  // motion with the left button alone held
void OnMouseHover(Sint16 xrel, Sint16 yrel); // motion with no button held

// The video surface SDL_SetVideoMode returned; SDL owns it.
extern SDL_Surface* screen;

// Kept up to date from SDL's activation events; before StartApp, set as SDL
// reports the window (SDL_GetAppState).
// While appActive is false the loop sleeps until an event arrives and then
// draws one frame, instead of drawing continuously.
extern bool appActive;  // visible and active (SDL_APPACTIVE)
extern bool mouseFocus; // the window has the mouse (SDL_APPMOUSEFOCUS)
extern bool inputFocus; // the window has keyboard focus (SDL_APPINPUTFOCUS)

// The caption the window opened with: the declared one, or the one
// ConfigureProgram set. The program may set another with
// SDL_WM_SetCaption at any time.
extern const char* windowCaption;

// The command line main was given.
extern int programArgc;
extern char** programArgv;

// Asks the loop to end, as Escape does: StopApp runs, then the program ends
// with status 0. A request that cannot be posted ends it with status 1.
void RequestQuit(void);

// Switches between windowed and fullscreen as F1 does, with every
// workaround the skeleton has for it; true when it switched. A refusal is
// also reported on standard output, as F1's is.
bool ToggleFullscreen(void);

// The window's size limits from now on, as the settings' minWidth to
// maxHeight (0: no limit on that side): told to the window manager, kept by
// the skeleton where nobody else keeps them, and the window resized into
// them at once where it is windowed and outside them. False, with SDL's
// error set and the limits as they were, where no size meets them (a
// minimum over the maximum, a negative one, or none at the aspect ratio).
bool SetWindowSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
// The window's shape from now on, width:height (0:0 for any shape), kept as
// the size limits are; false, with SDL's error set, as they are.
bool SetWindowAspectRatio(int width, int height);

// Asks for `interval` frames per swap from now on (0: no wait, 1: vsync),
// through SDL where the library can; answers the interval in force
// afterwards, which SDL_GL_GetAttribute(SDL_GL_SWAP_CONTROL) then reports
// too, or -1, with SDL's error set, where the driver has no swap control.
int SetSwapInterval(int interval);

// The OpenGL drawable's size in pixels now, as the driver has it: the size
// ResizeViewport is given, at any moment, windowed or fullscreen.
void GetDrawableSize(int* width, int* height);

#ifdef __cplusplus
} // extern "C"

// The C++ form of OnEvent, as programs have always defined it.
void OnEvent(const SDL_Event& event);
#endif
