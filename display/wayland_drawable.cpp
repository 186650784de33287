// The viewport on SDL's Wayland driver: the drawable's real size, whatever
// the library under the program reported.
#include "display/compat_sdl2.h"
#include "display/desktop.h"
#include "display/display.h"
#include "display/platform.h"
#include "display/wayland_connection.h"

#include <SDL.h>

#include <array>
#include <cstring>

namespace vantrel {

namespace {

int viewportWidth = 0;
int viewportHeight = 0;

// SDL's Wayland driver is SDL2's, beneath the compatibility library.
bool OnWaylandDriver()
{
    std::array<char, 16> driver = {};
    return SDL_VideoDriverName(driver.data(), static_cast<int>(driver.size())) &&
           strcmp(driver.data(), "wayland") == 0;
}

} // namespace

void NoteViewport(int width, int height)
{
    viewportWidth = width;
    viewportHeight = height;
}

void FollowWaylandDrawable()
{
    // A compositor may settle a fullscreen or resized window's size after
    // the event the compatibility library made of the request, or give a
    // size no event tells; the drawable's own size is asked every turn, as
    // it costs two calls that read what SDL2 holds.
    static const bool onWayland = OnWaylandDriver();
    int width = 0;
    int height = 0;
    if (!onWayland || !Sdl2DrawableSize(&width, &height)) {
        return;
    }
    if (width > 0 && height > 0 && (width != viewportWidth || height != viewportHeight)) {
        if (SDL_Surface* surface = SDL_GetVideoSurface()) {
            GiveSurfaceTheSize(*surface, width, height);
        }
        NoteViewport(width, height);
        ResizeViewport(width, height);
    }
}

} // namespace vantrel
