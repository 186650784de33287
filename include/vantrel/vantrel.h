// What a program made from the vantrel skeleton defines, and what the
// skeleton gives it. This is the one header a program includes; everything
// else the skeleton has is its own, kept in namespace vantrel where a
// program's names cannot reach it.
//
// A program's life: the skeleton starts SDL, opens the window with the
// settings declared in vantrel_add_program, runs glewInit, then PrepareGl,
// the first ResizeViewport and StartApp; then the event loop, which hands
// every event to the skeleton's own handling and then to the hooks, and
// draws a frame (DrawFrame, then the swap) whenever the queue is empty;
// then StopApp, with the context still current, and exit.
#pragma once

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <vantrel/web_sdl.h>
#endif

// Hooks every program defines.
bool PrepareGl();                           // once, context current, glewInit done; false ends
                                            // the program with "Can't init GL: " and SDL's error
void DrawFrame(SDL_Surface* surface);       // one frame into the back buffer; the skeleton
                                            // presents it
void ResizeViewport(int width, int height); // the drawable's size in pixels, at start and after
                                            // every resize or fullscreen switch; can be 0 high

// Hooks with defaults in the skeleton; a program defines those it needs.
bool StartApp(); // once, before the loop; false ends it with "App init failed: " and SDL's
                 // error. The default does nothing and returns true.
void StopApp();  // once, after the loop, context still current
// Every event the loop takes, after the skeleton's own handling (Escape,
// F1, resize, activity): keys down and up with their symbols, modifiers
// and, once the program calls SDL_EnableUNICODE(1), their text (composed
// from dead keys and Compose sequences where the program is declared with
// TEXT_INPUT, vantrel_add_program); buttons
// down and up; motion; resize; activity; quit.
void OnEvent(const SDL_Event& event);
void OnMouseButton(Uint8 button, Uint8 state, Uint16 x, Uint16 y); // a button went down;
                                                                   // 4 and 5 are the wheel
void OnMouseDrag(Sint16 xrel, Sint16 yrel);  // motion with the left button alone held
void OnMouseHover(Sint16 xrel, Sint16 yrel); // motion with no button held

// The video surface SDL_SetVideoMode returned; SDL owns it.
extern SDL_Surface* screen;

// Kept up to date from SDL's activation events, all true before StartApp.
// While appActive is false the loop sleeps until an event arrives and then
// draws one frame, instead of drawing continuously.
extern bool appActive;  // visible and active (SDL_APPACTIVE)
extern bool mouseFocus; // the window has the mouse (SDL_APPMOUSEFOCUS)
extern bool inputFocus; // the window has keyboard focus (SDL_APPINPUTFOCUS)

// The caption declared with the program; the program may set another with
// SDL_WM_SetCaption at any time.
extern const char* const windowCaption;

// The command line main was given.
extern int programArgc;
extern char** programArgv;

// Asks the loop to end, as Escape does: StopApp runs, then the program ends
// with status 0. A request that cannot be posted ends it with status 1.
void RequestQuit();
