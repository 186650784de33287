// What the program does about a Wayland compositor: SDL2 beneath the
// compatibility library can talk to one directly, without X.
#pragma once

namespace vantrel {

// Where there is a Wayland display but no usable X display, and the user
// chose no driver, has SDL use Wayland. Runs before SDL_Init, on the
// compatibility library only: the classic library has no Wayland driver.
void PreferWaylandWithoutX();

// EndIfCompositorLost, which the event loop calls, is declared with the rest
// of the display's interface (display/display.h).

} // namespace vantrel
