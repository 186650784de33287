// What setting the mode again for a resize takes on the classic library,
// whose OpenGL drawable is a child window that only a new mode resizes.
#pragma once

#include <SDL.h>

namespace vantrel {

// While the window manager has the window fullscreen, or is asked to, and
// until the window is back at the mode's size, resizes the OpenGL drawable
// alone to `width`x`height` and answers true; false otherwise, or where SDL
// does not say which X windows these are. `surface` has the mode's size
// until then.
bool ResizeDrawableWhileFullscreen(const SDL_Surface& surface, int width, int height);

// While the drawable is resized alone, resizes it to the window's size when
// that changed, and answers true with that size; runs before every frame.
bool FollowDrawableAlone(int& width, int& height);

// Before the window manager is asked to toggle fullscreen: on the way in,
// the drawable alone follows the window from the first configure on.
void NoteFullscreenAsked();

// SDL_SetVideoMode, leaving the keyboard snapshot, the modifiers and the
// event queue as the program was told of them; its result.
SDL_Surface* SetModeKeepingTheKeyboard(int width, int height, int depth, Uint32 flags);

} // namespace vantrel
