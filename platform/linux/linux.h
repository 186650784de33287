// What the Linux desktop's parts (X11 and Wayland, on either SDL 1.2
// library: platform/linux, posix, x11, wayland, sdl_classic, sdl_compat)
// share among themselves; the core reaches them only through the entries
// of core/platform.h, which platform/linux/linux_platform.cpp defines.
#pragma once

#include "core/platform.h"
#include "platform/sdl/sdl_surface_size.h"
#include "platform/sdl_classic/classic_motion.h"

namespace vantrel {

// Before SDL starts: the environment SDL needs to reach the display, and
// the handlers that end the process at once when the display is lost
// (platform/linux/linux_video_driver.cpp).
void PrepareVideoDriver();

// After a failed start: where no file descriptor is left, SDL's error text
// says so, naming what could not be reached (platform/posix/posix_descriptors.cpp).
void NameMissingDescriptors(const char* toReach);

// Calls `pump`, SDL's pump of its events, with the X requests SDL makes as
// it answers them marked as such: they name what other clients chose, and
// their errors are not the program's (platform/x11/x11_protocol_errors.cpp).
void AnswerSdlEvents(void (*pump)());
// Once the window is open, SDL can be asked which window is its own.
void NoteWindowOpen();
// Whether SDL is answering events now, when an atom without a name is
// given an empty one (platform/sdl_compat/compat_atom_names.cpp).
void NameUnknownAtomsWhileAnswering(bool answeringEvents);

// Starts SDL's video subsystem (SDL_InitSubSystem), SDL itself already
// started: for a program that takes no text, without the input method's
// Compose table until the window is open. Answers as SDL_InitSubSystem does
// (platform/linux/linux_compose_table.cpp).
int StartVideoSubsystem(bool takesText);

// True on the classic SDL 1.2 library, false on the compatibility library
// on SDL2.
bool LinkedToClassicSdl();

// Pushes SDL's quit for a SIGINT or SIGTERM that the watch only noted, on
// the classic library; nothing otherwise. Runs before every poll of the loop
// and every look at the queue of the sleeps
// (platform/sdl_classic/classic_signalled_quit.cpp).
void PushSignalledQuit();

// Before SDL starts, on the compatibility library: where the user names no
// session bus and has no user bus, libdbus beneath SDL2 is given an address
// that reaches none, so that it does not start a bus of its own that would
// outlive the program. Once SDL's video has started, EndSessionBusSkip puts
// the user's environment back (platform/sdl_compat/compat_session_bus.cpp).
void SkipSessionBusStart();
void EndSessionBusSkip();

// Once the window is open, the keyboard's set up on every window system
// (SDL2 on Wayland reads the Compose table only when the compositor sends
// the keymap, which may come as late as the window's first configure):
// the setting StartVideoSubsystem made to skip the table goes, so that nothing
// started later inherits it (platform/linux/linux_compose_table.cpp).
void EndComposeTableSkip();

// Sets the swap interval on the classic library through GLX's swap
// control; answers the one in force, or -1 with SDL's error set.
int SetClassicSwapInterval(int interval);

// On the classic library on X11, a held key's server repeat sent as presses
// alone, which the library drops (platform/sdl_classic/classic_key_repeat.cpp).
void MakeServerKeyRepeatDetectable();

// From now on a window that the window manager hides without unmapping it
// (WM_STATE Iconic, _NET_WM_STATE_HIDDEN) reaches the event loop as a loss
// of SDL_APPACTIVE, and its showing again as a gain, once
// NoticeWindowStateChange has looked. Only the classic library needs
// telling; elsewhere this does nothing. Runs after SDL_Init and before the
// window opens; it leaves SDL's event filter and system events to the
// program (platform/sdl_classic/classic_window_state.cpp).
void WatchWindowState();
// Reads the window's state where a change of it came in since the last
// look, and tells the loop (TellLoopWindowShown) when it differs; nothing
// otherwise, at the cost of a test. Runs before every poll of the loop, and
// after every pump of the sleep on the X connection.
void NoticeWindowStateChange();

// Moves a window that opened across two monitors onto the one that holds
// most of it, where the server names several (platform/x11/x11_monitors.cpp).
void PlaceWindowOnOneMonitor();

// The size the window manager's window has now, which may already differ
// from the one a resize event reports; false where SDL does not say which
// X window that is (platform/x11/x11_window.cpp).
bool ManagedWindowSizeNow(int& width, int& height);
// A resize event's size and the window's now: where they differ, the
// window's size is asked before each frame (AwaitedSizeCame) until it has
// the event's, for a few seconds at most.
void AwaitWindowSize(int eventWidth, int eventHeight, int nowWidth, int nowHeight);
// While a size is awaited, true with the window's size where it changed
// since the drawable last followed it.
bool AwaitedSizeCame(int& width, int& height);

// SDL_WM_GrabInput as the library has it.
using LibraryGrabInput = SDL_GrabMode (*)(SDL_GrabMode);
// A grab asked of the library (SDL_WM_GrabInput, which the skeleton takes
// from the program): on the classic library while the window is not
// viewable, kept and answered as granted instead of waiting in the
// library's loop; otherwise the library's answer
// (platform/sdl_classic/classic_grab.cpp).
SDL_GrabMode AskForGrab(SDL_GrabMode mode, LibraryGrabInput library);
// Asks the library for a grab kept that way, once the window is viewable.
void TakeKeptGrab(LibraryGrabInput library);
void TakeKeptGrab();

// Ends the process with status 1 and a line on standard error when SDL is
// on Wayland and its connection to the compositor has broken: SDL2 reports
// that as a quit, which must not pass for the user's, and after the loss
// SDL2 and its libraries may loop or crash on the connection. A cheap call,
// made for every SDL_QUIT, around every swap and in the sleep.
void EndIfCompositorLost();

// Whether SDL reaches the display through SDL2's Wayland driver, beneath the
// compatibility library; asked once the window is open
// (platform/wayland/wayland_drawable.cpp).
bool OnSdlWaylandDriver();

// The window's size limits and shape told to the window manager on X11
// (WM_NORMAL_HINTS), or taken out of its hints while `lifted` (fullscreen);
// false where SDL has no X11 window (platform/x11/x11_window_limits.cpp).
bool TellX11WindowLimits(bool lifted);
// Asks for the window's size to be width x height.
void AskForWindowSize(int width, int height);
// Whether a window manager runs, which keeps the hints.
bool X11WindowManaged();
// Asks for the window's size to be the nearest within its limits where it
// is outside them; true where it asked.
bool ResizeX11WindowIntoLimits();

// The same natively on Wayland, through SDL2: the limits told to the
// compositor (false elsewhere), and the window asked for the nearest size
// within them and at the aspect ratio where it is floating and outside
// them, since no compositor knows of the shape; true where it asked
// (platform/wayland/wayland_window_limits.cpp).
bool TellWaylandWindowLimits();
bool ResizeWaylandWindowIntoLimits();

// On SDL's Wayland driver, the OpenGL drawable's size in pixels (on a
// HiDPI output larger than the window's in points); false elsewhere
// (platform/wayland/wayland_drawable.cpp).
bool WaylandDrawableSize(int& width, int& height);
// On SDL's Wayland driver, turns a mouse event's position and motion from
// the window's points, in which SDL2 reports them, into the drawable's
// pixels; other events, and elsewhere every event, are left as they are.
void MakeMouseUnitsPixels(SDL_Event& event);

// On SDL's Wayland driver, whether the drawable's size differs from the one
// the viewport was last given, and that size; elsewhere false
// (platform/wayland/wayland_drawable.cpp).
bool WaylandDrawableResized(int& width, int& height);

// How the next fullscreen switch is made (platform/x11/x11_fullscreen_by_hand.cpp).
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
// (platform/x11/x11_fullscreen_by_window_manager.cpp).
bool SwitchFullscreenThroughWindowManager();

// True on the classic library through Xwayland, whose own fullscreen breaks
// the compositor (platform/sdl_classic/classic_xwayland_fullscreen.cpp).
bool ClassicFullscreenBreaksTheServer();

// Returns once SDL's queue holds an event, and leaves the event there;
// until then the program sleeps (platform/linux/linux_idle_wait.cpp).
void WaitForEvent();

// Before every frame: hands the scene a drawable size the window system
// changed without an event (platform/linux/linux_platform.cpp).
void FollowDrawable();

} // namespace vantrel
