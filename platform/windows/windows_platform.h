// What the Windows platform's parts share among themselves; the core
// reaches them only through the entries of core/platform.h, which
// platform/windows/windows_platform.cpp defines. Windows runs the classic
// SDL 1.2.15 library, with its windib driver and WGL.
#pragma once

#include "core/platform.h"

namespace vantrel {

// From the start on: Ctrl+C, Ctrl+Break and the console's close reach the
// loop as a quit from outside (platform/windows/windows_console.cpp).
void WatchConsoleQuits();
// Whether one of them came.
bool ConsoleQuitCame();
// What a sleep of the loop waits on besides the window's messages: set
// when a quit from the console comes (a manual-reset event's handle).
void* ConsoleQuitEvent();

// While the window opens: a crash of the libraries there (a driver's DLL
// that faults as the context is made) ends the process with the skeleton's
// line and status 1 rather than Windows' crash report; then the watch ends
// (platform/windows/windows_crash_guard.cpp).
void GuardWindowOpening();
void EndWindowOpeningGuard();

// The window SDL made, found once it is open (SDL_GetWMInfo), and what is
// read off it (platform/windows/windows_window.cpp).
void FindSdlWindow();
// SDL's window, made as SDL's video started and captioned with its class's
// name, without a caption until the skeleton captions it, last, once it is
// set up, as on Linux.
void UncaptionSdlWindow();
// Its client rectangle's size: the OpenGL drawable's.
bool ClientSize(int& width, int& height);
// False while the window is minimised or hidden: nothing of it shows.
bool WindowShows();

// Covers the window's monitor at the mode it has, or puts the window back
// where and as large as it was; false, with SDL's error set, without a
// window (platform/windows/windows_fullscreen.cpp).
bool SwitchWindowFullscreen();
// Whether the window covers its monitor now.
bool WindowCovers();

// Sets the swap interval through WGL_EXT_swap_control; answers the one in
// force, or -1 with SDL's error set (platform/windows/windows_window.cpp).
int SetWglSwapInterval(int interval);

// Returns once SDL's queue holds an event, leaving it there, or a quit from
// the console came; until then the thread sleeps in the kernel, and wakes
// only for a message to the window (platform/windows/windows_idle_wait.cpp).
void WaitForEvent();

} // namespace vantrel
