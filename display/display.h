// Display: the SDL video surface with its OpenGL context, the fullscreen
// switch, and how the drawable follows the window. What it needs of the
// window system it asks of the platform (display/platform.h).
#pragma once

#include <vantrel/vantrel.h>

namespace vantrel {

// The settings declared with the program (vantrel_add_program generates
// them; display/declared_defaults.cpp has vantrel's for a program without), and the
// ones in force for this run: the declared ones as ConfigureProgram left
// them. A caption left null is the program's name.
extern const VantrelSettings declaredSettings;
extern VantrelSettings settings;

// Whether F1 may switch the monitor to the video mode nearest the window's
// size, as SDL 1.2's own fullscreen does, declared with the program
// (vantrel_add_program's FULLSCREEN_CHANGES_MODE). Otherwise fullscreen
// covers the monitor at the mode it has.
extern const bool fullscreenChangesMode;

// The mode the window is opened with, and set again with where a library
// needs that to follow a resize: the settings' frame or none.
extern const int windowDepth;
Uint32 WindowFlags();

// Opens the OpenGL window at the declared size and makes its context
// current. Returns only with screen set; ends the process when no surface
// is had.
void OpenVideoSurface();

// Hands the first size to the scene; runs once the scene is prepared.
void SetFirstViewport();

// The fullscreen switch is ToggleFullscreen (vantrel.h), which F1 calls.

// Presents the frame drawn into the back buffer (SDL_GL_SwapBuffers), with
// what the platform checks around the swap.
void PresentFrame();

// Makes the video surface, and the OpenGL drawable where it needs telling,
// follow the window to its new size, then hands the drawable's size to the
// scene (ResizeViewport).
void FollowWindowSize(int width, int height);

// Tells the event loop, through SDL's queue, that the window was hidden
// (a loss of SDL_APPACTIVE) or shown again (its gain), where SDL does not.
void TellLoopWindowShown(bool shown);

} // namespace vantrel
