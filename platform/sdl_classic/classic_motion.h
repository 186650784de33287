// Relative motion on the classic SDL 1.2.15 library, on every platform it
// serves (platform/sdl_classic/classic_motion.cpp).
#pragma once

#include <SDL.h>

namespace vantrel {

// Makes a motion event's relative motion the pointer's since the motion
// before: the library counts it from a position it made up.
void MakeClassicMotionExact(SDL_MouseMotionEvent& motion);

} // namespace vantrel
