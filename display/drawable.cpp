// The OpenGL drawable at run time: its size, and how many frames a swap
// waits for.
#include "display/compat_sdl2.h"
#include "display/display.h"

int SetSwapInterval(int interval)
{
    // The classic library sets SDL_GL_SWAP_CONTROL only with the mode; the
    // compatibility library does not pass SDL2's call on.
    return vantrel::LinkedToClassicSdl() ? vantrel::SetClassicSwapInterval(interval)
                                         : vantrel::Sdl2SetSwapInterval(interval);
}

void GetDrawableSize(int* width, int* height)
{
    int w = 0;
    int h = 0;
    // The classic library's drawable is a child window that the skeleton
    // keeps at the surface's size (FollowWindowSize), fullscreen too. The
    // compatibility library's surface keeps its first size: SDL2 knows.
    if (vantrel::LinkedToClassicSdl() || !vantrel::Sdl2DrawableSize(&w, &h)) {
        if (const SDL_Surface* surface = SDL_GetVideoSurface()) {
            w = surface->w;
            h = surface->h;
        }
    }
    if (width) {
        *width = w;
    }
    if (height) {
        *height = h;
    }
}
