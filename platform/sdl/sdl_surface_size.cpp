// The size of an OpenGL window's surface, on either SDL 1.2 library and
// every desktop platform.
#include "platform/sdl/sdl_surface_size.h"

namespace vantrel {

// The compatibility library, and the classic one on Windows, keep the
// OpenGL surface at the first size whatever the window does. Only a new
// mode would give it another (on Windows with a new context), and setting
// one asks the window manager for that size, which undoes a resize
// the user made meanwhile (a drag goes on while the program handles its
// first steps). The surface has no pixels, since OpenGL draws, so its size
// is written into it, as the library writes it when it sets a mode.
void GiveSurfaceTheSize(SDL_Surface& surface, int width, int height)
{
    if (surface.pixels) {
        return;
    }
    surface.w = width;
    surface.h = height;
    surface.pitch = static_cast<Uint16>(width * surface.format->BytesPerPixel);
    surface.clip_rect = SDL_Rect{0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
}

} // namespace vantrel
