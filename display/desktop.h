// What the desktop's parts (X11 and Wayland, on either SDL 1.2 library)
// share among themselves; the rest of the skeleton reaches them only
// through display/platform.h.
#pragma once

namespace vantrel {

// True on the classic SDL 1.2 library, false on the compatibility library
// on SDL2.
bool LinkedToClassicSdl();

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
// made for every SDL_QUIT, around every swap and in the sleep.
void EndIfCompositorLost();

// On SDL's Wayland driver, hands the drawable's size to ResizeViewport
// whenever it differs from the one the viewport was last given; elsewhere
// nothing (display/wayland_drawable.cpp).
void FollowWaylandDrawable();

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

// Returns once SDL's queue holds an event, and leaves the event there;
// until then the program sleeps (shell/idle_wait.cpp).
void WaitForEvent();

} // namespace vantrel
