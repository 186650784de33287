// What the program does about a Wayland compositor: SDL2 beneath the
// compatibility library can talk to one directly, without X.
#pragma once

struct wl_display;
struct wl_surface;

namespace vantrel {

// Where there is a Wayland display but no usable X display, and the user
// chose no driver, has SDL use Wayland. Runs before SDL_Init, on the
// compatibility library only: the classic library has no Wayland driver.
void PreferWaylandWithoutX();

// Once the window is open: when SDL is on Wayland, finds its connection to
// the compositor, and from then on a loss SDL reports as a quit ends the
// process before SDL pumps the broken connection again. Elsewhere nothing.
void WatchCompositor();

// SDL's connection to the compositor, and its window's surface as it is
// now; null unless WatchCompositor found SDL on Wayland.
wl_display* CompositorConnection();
wl_surface* CompositorSurface();

// Ends the process with status 1 and a line on standard error when SDL is
// on Wayland and its connection to the compositor has broken: SDL2 reports
// that as a quit, which must not pass for the user's, and after the loss
// SDL2 and its libraries may loop or crash on the connection. A cheap call.
void EndIfCompositorLost();

} // namespace vantrel
