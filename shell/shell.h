// Application shell: the event loop, the application hooks and the state
// the loop keeps about the window's activity.
#pragma once

#include <SDL.h>

// Activity flags, kept up to date from SDL's activation events. While
// appActive is false the loop sleeps on the event queue instead of drawing
// continuously.
extern bool appActive;  // visible and active (SDL_APPACTIVE)
extern bool mouseFocus; // the window has the mouse (SDL_APPMOUSEFOCUS)
extern bool inputFocus; // the window has keyboard focus (SDL_APPINPUTFOCUS)

// Runs until an SDL_QUIT event is handled, then returns.
void RunEventLoop();

// Application hooks around the event loop.
bool StartApp(); // true on success; false ends the program
void StopApp();

// Mouse hooks, called from the event loop.
void OnMouseButton(Uint8 button, Uint8 state, Uint16 x, Uint16 y); // a button went down
void OnMouseDrag(Sint16 xrel, Sint16 yrel);  // motion with the left button alone held
void OnMouseHover(Sint16 xrel, Sint16 yrel); // motion with no button held
