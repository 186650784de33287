// Waiting for the next event while the window shows nothing anyone sees.
#pragma once

namespace vantrel {

// Returns once SDL's queue holds an event, and leaves the event there.
// Until then the program sleeps: in the kernel on the X connection or on
// the Wayland compositor's when SDL reaches the display through either, in
// SDL_WaitEvent otherwise.
void WaitForEvent();

} // namespace vantrel
