// The viewport on SDL's Wayland driver: the drawable's real size, whatever
// the library under the program reported; and the mouse in the drawable's
// pixels, as the viewport is.
#include "platform/sdl_compat/compat_sdl2.h"
#include "platform/linux/linux.h"
#include "core/platform.h"
#include "platform/wayland/wayland_connection.h"

#include <SDL.h>

#include <array>
#include <cstring>

namespace vantrel {

bool OnSdlWaylandDriver()
{
    // Known once the window is open, and for the rest of the run.
    static const bool onWayland = [] {
        std::array<char, 16> driver = {};
        return SDL_VideoDriverName(driver.data(), static_cast<int>(driver.size())) &&
               strcmp(driver.data(), "wayland") == 0;
    }();
    return onWayland;
}

namespace {

// A position in the window's points as a pixel of the drawable, whose
// size is `pixels` where the window's is `points`.
int InPixels(int position, int pixels, int points)
{
    return points > 0 ? position * pixels / points : position;
}

} // namespace

bool WaylandDrawableSize(int& width, int& height)
{
    return OnSdlWaylandDriver() && Sdl2DrawableSize(&width, &height) && width > 0 && height > 0;
}

void MakeMouseUnitsPixels(SDL_Event& event)
{
    // On a HiDPI output SDL2 reports the pointer in the window's points, and
    // the compatibility library hands them on, while the viewport and the
    // video surface are in the drawable's pixels (SDL12COMPAT_HIGHDPI): a
    // program that draws at the mouse's position would draw at half of it
    // at scale 2. Relative motion is the difference of the positions in
    // pixels, so that it adds up to the pointer's path at any scale.
    const bool moved = event.type == SDL_MOUSEMOTION;
    const bool pressed = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
    int pixelsX = 0;
    int pixelsY = 0;
    int pointsX = 0;
    int pointsY = 0;
    if ((!moved && !pressed) || !WaylandDrawableSize(pixelsX, pixelsY) ||
        !Sdl2WindowSize(&pointsX, &pointsY) || (pixelsX == pointsX && pixelsY == pointsY)) {
        return;
    }
    if (pressed) {
        event.button.x = static_cast<Uint16>(InPixels(event.button.x, pixelsX, pointsX));
        event.button.y = static_cast<Uint16>(InPixels(event.button.y, pixelsY, pointsY));
        return;
    }
    SDL_MouseMotionEvent& motion = event.motion;
    const int x = InPixels(motion.x, pixelsX, pointsX);
    const int y = InPixels(motion.y, pixelsY, pointsY);
    motion.xrel = static_cast<Sint16>(x - InPixels(motion.x - motion.xrel, pixelsX, pointsX));
    motion.yrel = static_cast<Sint16>(y - InPixels(motion.y - motion.yrel, pixelsY, pointsY));
    motion.x = static_cast<Uint16>(x);
    motion.y = static_cast<Uint16>(y);
}

bool WaylandDrawableResized(int& width, int& height)
{
    // A compositor may settle a fullscreen or resized window's size after
    // the event the compatibility library made of the request, or give a
    // size no event tells; the drawable's own size is asked every turn, as
    // it costs two calls that read what SDL2 holds.
    return WaylandDrawableSize(width, height) &&
           (width != viewportWidth || height != viewportHeight);
}

} // namespace vantrel
