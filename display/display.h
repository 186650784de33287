// Display: the SDL video surface with its OpenGL context, the fullscreen
// switch, and how the drawable follows the window. What it needs of the
// window system it asks of the platform (display/platform.h).
#pragma once

#include <vantrel/vantrel.h>

namespace vantrel {

// The window and OpenGL settings declared with the program
// (vantrel_add_program), in the source generated for it.
extern const int windowWidth;
extern const int windowHeight;
extern const int depthBits;          // SDL_GL_DEPTH_SIZE
extern const int multisampleSamples; // 0: no multisampling
extern const int swapInterval;       // SDL_GL_SWAP_CONTROL; 0 draws without waiting
extern const bool stereoTried;       // ask for stereo first, then mono

// Whether the program takes text (SDL_EnableUNICODE), declared with the
// program (vantrel_add_program's TEXT_INPUT).
extern const bool programTakesText;

// The mode the window is opened with, and set again with where a library
// needs that to follow a resize.
extern const int windowDepth;
extern const Uint32 windowFlags;

// Opens the OpenGL window at the declared size and makes its context
// current. Returns only with screen set; ends the process when no surface
// is had.
void OpenVideoSurface();

// Hands the first size to the scene; runs once the scene is prepared.
void SetFirstViewport();

// Switches SDL's current video surface between windowed and fullscreen.
// A refusal is reported on standard output and otherwise ignored.
void SwitchFullscreen();

// Presents the frame drawn into the back buffer (SDL_GL_SwapBuffers), with
// what the platform checks around the swap.
void PresentFrame();

// Makes the OpenGL drawable follow the window to its new size, then hands
// the drawable's size to the scene (ResizeViewport).
void FollowWindowSize(int width, int height);

// Tells the event loop, through SDL's queue, that the window was hidden
// (a loss of SDL_APPACTIVE) or shown again (its gain), where SDL does not.
void TellLoopWindowShown(bool shown);

} // namespace vantrel
