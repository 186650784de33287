// Display: the SDL video surface with its OpenGL context, the fullscreen
// switch, and how the drawable follows the window.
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

// Whether F1 may switch the monitor to the video mode nearest the window's
// size, as SDL 1.2's own fullscreen does, declared with the program
// (vantrel_add_program's FULLSCREEN_CHANGES_MODE). Otherwise fullscreen
// covers the monitor at the mode it has.
extern const bool fullscreenChangesMode;

// Settles how SDL will reach the display; runs before SDL_Init.
void PrepareVideoDriver();

// Starts SDL's video subsystem (SDL_InitSubSystem), SDL itself already
// started: for a program that takes no text, without the X input method's
// Compose table. Answers as SDL_InitSubSystem does.
int StartSdlVideo(bool takesText);

// True on the classic SDL 1.2 library, false on the compatibility library
// on SDL2.
bool LinkedToClassicSdl();

// Opens the OpenGL window at the declared size and makes its context
// current. Returns only with screen set; ends the process when no surface
// is had.
void OpenVideoSurface();

// Hands the first size to the scene; runs once the scene is prepared.
void SetFirstViewport();

// Switches SDL's current video surface between windowed and fullscreen.
// A refusal is reported on standard output and otherwise ignored.
void SwitchFullscreen();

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

// How the next fullscreen switch is made (display/x11_fullscreen_by_hand.cpp).
enum class FullscreenWay {
    library,       // SDL_WM_ToggleFullScreen: on X11 the mode changes
    windowManager, // _NET_WM_STATE_FULLSCREEN asked of an EWMH window manager
    byHand,        // the window moved over the screen, where nobody else would
};
FullscreenWay NextFullscreenWay();

// Switches by moving and resizing the window; false, with SDL's error text
// set, when it cannot.
bool SwitchFullscreenByHand();

// Asks the window manager to switch the managed window; false, with SDL's
// error text set, where SDL has no X11 window
// (display/x11_fullscreen_by_window_manager.cpp).
bool SwitchFullscreenThroughWindowManager();

// True on the classic library through Xwayland, whose own fullscreen breaks
// the compositor (display/classic_xwayland_fullscreen.cpp).
bool ClassicFullscreenBreaksTheServer();

} // namespace vantrel
