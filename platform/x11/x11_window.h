// The X11 side of SDL's window, for the parts of the program that look past
// SDL at the X server: both SDL 1.2 libraries name it through SDL_GetWMInfo
// when they reach the display through X11.
#pragma once

#include <X11/Xlib.h>

namespace vantrel {

// What SDL tells of its window on X11. Calls on the display from the
// program's own thread go between lock and unlock where SDL gives them
// (the classic library shares the connection with a thread of its own).
struct SdlX11Window {
    Display* display = nullptr;
    // The connection OpenGL draws through: the classic library's second
    // one, or `display` itself.
    Display* graphics = nullptr;
    Window window = 0;   // the OpenGL drawable
    // The top-level window the window manager manages, where it is not the
    // drawable itself (the classic library's); 0 on the compatibility library.
    Window wmWindow = 0;
    void (*lock)() = nullptr;
    void (*unlock)() = nullptr;
};

// False, leaving `x11` as it is, where SDL has no window or does not reach
// the display through X11 (Wayland, or before the window opens).
bool GetSdlX11Window(SdlX11Window& x11);

// The window's size (XGetGeometry); false when the server does not tell it.
bool GetWindowSize(Display* display, Window window, unsigned& width, unsigned& height);

// The window the window manager manages: wmWindow, or the drawable itself.
Window TopLevelWindow(const SdlX11Window& x11);

// Xlib calls on SDL's connection, between its lock and unlock.
void LockSdlX11(const SdlX11Window& x11);
void UnlockSdlX11(const SdlX11Window& x11);

// An EWMH window manager runs when the root names its check window and
// that window is there; it does fullscreen when the root lists it
// (platform/x11/x11_fullscreen_by_hand.cpp).
bool WindowManagerDoesFullscreen(Display* display, Window root);

} // namespace vantrel
