// What setting the mode again for a resize takes on the classic library,
// whose OpenGL drawable is a child window that only a new mode resizes.
#pragma once

#include <SDL.h>

namespace vantrel {

// The size the window manager's window has now, which may already differ
// from the one a resize event reports; false where SDL does not say which
// X window that is.
bool ManagedWindowSizeNow(int& width, int& height);

// While the window manager has the window fullscreen, or is asked to, and
// until the window is back at the mode's size, resizes the OpenGL drawable
// alone to `width`x`height` and answers true; false otherwise, or where SDL
// does not say which X windows these are.
bool ResizeDrawableWhileFullscreen(int width, int height);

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
