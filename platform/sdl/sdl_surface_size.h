// What SDL 1.2's surface is told of the OpenGL window's size, on either
// library and every desktop platform (platform/sdl/sdl_surface_size.cpp).
#pragma once

#include <SDL.h>

namespace vantrel {

// Writes the drawable's size into an OpenGL window's surface, which keeps
// its first size otherwise; a surface with pixels is left as it is.
void GiveSurfaceTheSize(SDL_Surface& surface, int width, int height);

} // namespace vantrel
