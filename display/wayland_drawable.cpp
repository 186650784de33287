// The viewport on SDL's Wayland driver: the drawable's real size, whatever
// the library under the program reported.
#include "display/desktop.h"
#include "display/display.h"
#include "display/platform.h"
#include "display/wayland_connection.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <dlfcn.h>

namespace vantrel {

namespace {

int viewportWidth = 0;
int viewportHeight = 0;

// SDL2's window beneath the compatibility library, and its drawable's size.
struct Sdl2Drawable {
    void* (*window)() = nullptr;
    void (*size)(void*, int*, int*) = nullptr;
};

// Found once the window is open; nothing on another driver or library.
Sdl2Drawable FindSdl2Drawable()
{
    Sdl2Drawable drawable;
    std::array<char, 16> driver = {};
    if (!SDL_VideoDriverName(driver.data(), static_cast<int>(driver.size())) ||
        strcmp(driver.data(), "wayland") != 0) {
        return drawable;
    }
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!sdl2) {
        return drawable;
    }
    // Functions from addresses: dlsym and GetProcAddress answer no other way.
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast)
    drawable.window = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("SDL12COMPAT_GetWindow"));
    drawable.size = reinterpret_cast<void (*)(void*, int*, int*)>(
        dlsym(sdl2, "SDL_GL_GetDrawableSize"));
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
    dlclose(sdl2); // the compatibility library keeps it loaded
    return drawable;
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
    static const Sdl2Drawable drawable = FindSdl2Drawable();
    void* window = drawable.window && drawable.size ? drawable.window() : nullptr;
    if (!window) {
        return;
    }
    int width = 0;
    int height = 0;
    drawable.size(window, &width, &height);
    if (width > 0 && height > 0 && (width != viewportWidth || height != viewportHeight)) {
        NoteViewport(width, height);
        ResizeViewport(width, height);
    }
}

} // namespace vantrel
