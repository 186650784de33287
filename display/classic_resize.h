// What setting the mode again for a resize takes on the classic library,
// whose OpenGL drawable is a child window that only a new mode resizes.
#pragma once

#include <SDL.h>

namespace vantrel {

// SDL_SetVideoMode, leaving the keyboard snapshot, the modifiers and the
// event queue as the program was told of them; its result.
SDL_Surface* SetModeKeepingTheKeyboard(int width, int height, int depth, Uint32 flags);

} // namespace vantrel
