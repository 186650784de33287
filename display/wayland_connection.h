// What the program does about a Wayland compositor: SDL2 beneath the
// compatibility library can talk to one directly, without X.
#pragma once

namespace vantrel {

// Where there is a Wayland display but no usable X display, and the user
// chose no driver, has SDL use Wayland. Runs before SDL_Init, on the
// compatibility library only: the classic library has no Wayland driver.
void PreferWaylandWithoutX();

// Ends the process with status 1 and a line on standard error when SDL is
// on Wayland and its connection to the compositor has broken: SDL2 reports
// that as a quit, which must not pass for the user's.
void EndIfCompositorLost();

} // namespace vantrel
