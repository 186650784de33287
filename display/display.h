// Display: the SDL video surface with its OpenGL context, the fullscreen
// switch, and how the drawable follows the window.
#pragma once

#include <vantrel/vantrel.h>

namespace vantrel {

// The settings declared with the program (vantrel_add_program generates
// them; display/settings.cpp has vantrel's for a program without), and the
// ones in force for this run: the declared ones as ConfigureProgram left
// them. A caption left null is the program's name.
extern const VantrelSettings declaredSettings;
extern VantrelSettings settings;

// Settles how SDL will reach the display; runs before SDL_Init.
void PrepareVideoDriver();

// Starts SDL's video subsystem (SDL_InitSubSystem), SDL itself already
// started: for a program that takes no text, without the X input method's
// Compose table. Answers as SDL_InitSubSystem does.
int StartSdlVideo(bool takesText);

// Sets the swap interval on the classic library through GLX's swap
// control; answers the one in force, or -1 with SDL's error set.
int SetClassicSwapInterval(int interval);

// True on the classic SDL 1.2 library, false on the compatibility library
// on SDL2.
bool LinkedToClassicSdl();

// Opens the OpenGL window at the declared size and makes its context
// current. Returns only with screen set; ends the process when no surface
// is had.
void OpenVideoSurface();

// Hands the first size to the scene; runs once the scene is prepared.
void SetFirstViewport();

// The fullscreen switch is ToggleFullscreen (vantrel.h), which F1 calls.

// Presents the frame drawn into the back buffer (SDL_GL_SwapBuffers). On
// Wayland it also watches whether the compositor shows the window, and
// ends the process at once when the connection to the compositor is lost.
void PresentFrame();

// On SDL's Wayland driver, hands the drawable's size to ResizeViewport
// whenever it differs from the one the viewport was last given; elsewhere
// nothing. Runs before every frame (display/wayland_drawable.cpp).
void FollowWaylandDrawable();

// Makes the OpenGL drawable follow the window to its new size, then hands
// the drawable's size to the scene (ResizeViewport).
void FollowWindowSize(int width, int height);

// From now on a window that the window manager hides without unmapping it
// (WM_STATE Iconic, _NET_WM_STATE_HIDDEN) reaches the event loop as a loss
// of SDL_APPACTIVE, and its showing again as a gain. Only the classic
// library needs telling; elsewhere this does nothing. Runs after SDL_Init
// and before the window opens.
void WatchWindowState();

// Ends the process with status 1 and a line on standard error when SDL is
// on Wayland and its connection to the compositor has broken: SDL2 reports
// that as a quit, which must not pass for the user's, and after the loss
// SDL2 and its libraries may loop or crash on the connection. A cheap call,
// made for every SDL_QUIT and around every swap.
void EndIfCompositorLost();

// Tells the event loop, through SDL's queue, that the window was hidden
// (a loss of SDL_APPACTIVE) or shown again (its gain), where SDL does not.
void TellLoopWindowShown(bool shown);

// Without a window manager that does fullscreen, the compatibility library
// asks for it in vain: then the program covers the screen with its window
// itself. True when that is the way for the next switch.
bool FullscreenNeedsDoingByHand();
// Switches by moving and resizing the window; false, with SDL's error text
// set, when it cannot.
bool SwitchFullscreenByHand();

// On the classic library through Xwayland its own fullscreen breaks the
// compositor (display/classic_xwayland_fullscreen.cpp): there the window
// manager is asked to switch instead, where it does fullscreen. True when
// that is the way.
bool FullscreenNeedsTheWindowManager();
// Asks the window manager to switch the managed window; false, with SDL's
// error text set, where SDL has no X11 window.
bool SwitchFullscreenThroughWindowManager();

} // namespace vantrel
