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

// EndIfCompositorLost, which the other desktop parts call too, is declared
// with them (platform/linux/linux.h).

// Once the window is open: when SDL is on Wayland, finds its connection to
// the compositor, and from then on a loss SDL reports as a quit ends the
// process before SDL pumps the broken connection again. Elsewhere nothing.
void WatchCompositor();

// SDL's connection to the compositor, and its window's surface as it is
// now; null unless WatchCompositor found SDL on Wayland.
wl_display* CompositorConnection();
wl_surface* CompositorSurface();

// The program's own connection to the compositor while SDL starts on it,
// which SDL2 cannot be asked about before its window exists: opened only
// when SDL is to start on Wayland (true then), and never spoken on, so the
// only thing it can hear is the compositor going.
bool HoldCompositorView();
bool HoldsCompositorView();
// Async-signal-safe: true once the compositor has closed the connection,
// or SDL2's own to the same compositor, waiting up to `waitMs` for it; false
// at once where the compositor answers a new client.
bool CompositorViewLost(int waitMs);
void DropCompositorView();

} // namespace vantrel
