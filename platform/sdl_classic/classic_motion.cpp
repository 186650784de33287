// Relative motion on the classic library. It counts each motion from a
// position of its own that starts at 0,0 and that setting a mode puts back
// there: the first motion, and the first after a mode is set (a resize, a
// fullscreen switch), moves by the pointer's whole position. The
// compatibility library counts from the position it last reported, and its
// first motion moves by nothing; here the classic library's motion is made
// the same. The classic library does this on X11 and on Windows alike.
#include "platform/sdl_classic/classic_motion.h"

namespace vantrel {

namespace {

bool positionKnown = false;
Uint16 lastX = 0;
Uint16 lastY = 0;

} // namespace

void MakeClassicMotionExact(SDL_MouseMotionEvent& motion)
{
    // With the input grabbed and the cursor hidden the library reports the
    // pointer's own motion, and keeps the position where it likes.
    const bool pointerMotion = SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON &&
                               SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE;
    if (!pointerMotion) {
        motion.xrel = static_cast<Sint16>(positionKnown ? motion.x - lastX : 0);
        motion.yrel = static_cast<Sint16>(positionKnown ? motion.y - lastY : 0);
    }
    positionKnown = true;
    lastX = motion.x;
    lastY = motion.y;
}

} // namespace vantrel
