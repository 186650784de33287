// What setting the mode again for a resize takes on the classic library,
// whose OpenGL drawable is a child window that only a new mode resizes.
#pragma once

#include <SDL.h>

namespace vantrel {

// The size the window manager's window has now, which may already differ
// from the one a resize event reports; false where SDL does not say which
// X window that is.
bool ManagedWindowSizeNow(int& width, int& height);

// SDL_SetVideoMode, leaving the keyboard snapshot, the modifiers and the
// event queue as the program was told of them; its result.
SDL_Surface* SetModeKeepingTheKeyboard(int width, int height, int depth, Uint32 flags);

} // namespace vantrel
