// Display: the SDL video surface with its OpenGL context, the fullscreen
// switch, and the OpenGL scene hooks that run inside that context.
#pragma once

#include <SDL.h>

// The video surface SDL_SetVideoMode returned; null until it is set.
// SDL owns it and releases it at SDL_Quit.
extern SDL_Surface* screen;

// The window's caption, declared with the program (vantrel_add_program).
extern const char* const windowCaption;

// Settles how SDL will reach the display; runs before SDL_Init.
void PrepareVideoDriver();

// Opens the 640x480 OpenGL window and makes its context current.
// Returns only with screen set; ends the process when no surface is had.
void OpenVideoSurface();

// Switches SDL's current video surface between windowed and fullscreen.
// A refusal is reported on standard output and otherwise ignored.
void SwitchFullscreen();

// Scene hooks, called with the context current.
bool PrepareGl();                           // one-time GL state; true on success
void DrawFrame(SDL_Surface* surface);       // one frame into the back buffer
void ResizeViewport(int width, int height); // the drawable's new size in pixels
