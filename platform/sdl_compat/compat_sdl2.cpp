// What the compatibility library does not pass on from SDL2 beneath it:
// the drawable's size and the swap interval at run time, asked of SDL2.
#include "platform/sdl_compat/compat_sdl2.h"

#include <SDL.h>

#include <dlfcn.h>

namespace vantrel {

void* Sdl2Function(const char* name)
{
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!sdl2) {
        return nullptr;
    }
    void* function = dlsym(sdl2, name);
    dlclose(sdl2); // the compatibility library keeps it loaded
    return function;
}

namespace {

// SDL2's window beneath the compatibility library, its drawable's size in
// pixels and its own in points.
struct Sdl2Drawable {
    void* (*window)() = nullptr;
    void (*size)(void*, int*, int*) = nullptr;
    void (*windowSize)(void*, int*, int*) = nullptr;
};

Sdl2Drawable FindSdl2Drawable()
{
    Sdl2Drawable drawable;
    // Functions from addresses: dlsym and GetProcAddress answer no other way.
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast)
    drawable.size = reinterpret_cast<void (*)(void*, int*, int*)>(
        Sdl2Function("SDL_GL_GetDrawableSize"));
    drawable.windowSize =
        reinterpret_cast<void (*)(void*, int*, int*)>(Sdl2Function("SDL_GetWindowSize"));
    if (drawable.size && drawable.windowSize) {
        drawable.window =
            reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("SDL12COMPAT_GetWindow"));
    }
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
    return drawable;
}

// Found once: asked before every frame on Wayland, and for every mouse
// event there, it costs two calls that read what SDL2 holds.
const Sdl2Drawable& TheSdl2Drawable()
{
    static const Sdl2Drawable drawable = FindSdl2Drawable();
    return drawable;
}

// Asks SDL2 one of its window's sizes.
bool AskSdl2Window(void (*size)(void*, int*, int*), int* width, int* height)
{
    void* window = TheSdl2Drawable().window ? TheSdl2Drawable().window() : nullptr;
    if (!window) {
        return false;
    }
    size(window, width, height);
    return true;
}

} // namespace

bool Sdl2DrawableSize(int* width, int* height)
{
    return AskSdl2Window(TheSdl2Drawable().size, width, height);
}

bool Sdl2WindowSize(int* width, int* height)
{
    return AskSdl2Window(TheSdl2Drawable().windowSize, width, height);
}

namespace {

using WindowSizeCall = void (*)(void*, int, int);

// SDL2's window and one of its calls that take a size, found by name.
bool CallWithSize(const char* name, int width, int height)
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's answer
    const auto call = reinterpret_cast<WindowSizeCall>(Sdl2Function(name));
    void* window = TheSdl2Drawable().window ? TheSdl2Drawable().window() : nullptr;
    if (!call || !window) {
        return false;
    }
    call(window, width, height);
    return true;
}

// SDL2's largest window side, for a limit given on one side alone: SDL2
// takes no 0 for none.
const int largestSide = 16384;

} // namespace

bool Sdl2SetWindowLimits(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    // SDL2 refuses a minimum over the maximum in force, and a maximum under
    // the minimum: the maximum is opened up first.
    return CallWithSize("SDL_SetWindowMaximumSize", largestSide, largestSide) &&
           CallWithSize("SDL_SetWindowMinimumSize", minWidth > 0 ? minWidth : 1,
                        minHeight > 0 ? minHeight : 1) &&
           CallWithSize("SDL_SetWindowMaximumSize", maxWidth > 0 ? maxWidth : largestSide,
                        maxHeight > 0 ? maxHeight : largestSide);
}

bool Sdl2SetWindowSize(int width, int height)
{
    return CallWithSize("SDL_SetWindowSize", width, height);
}

bool Sdl2WindowSizedBySystem()
{
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym's answer
    const auto flags = reinterpret_cast<Uint32 (*)(void*)>(Sdl2Function("SDL_GetWindowFlags"));
    void* window = TheSdl2Drawable().window ? TheSdl2Drawable().window() : nullptr;
    const Uint32 fullscreen = 0x1; // SDL_WINDOW_FULLSCREEN
    const Uint32 maximised = 0x80; // SDL_WINDOW_MAXIMIZED
    return flags && window && (flags(window) & (fullscreen | maximised)) != 0;
}

int Sdl2SetSwapInterval(int interval)
{
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast)
    const auto set = reinterpret_cast<int (*)(int)>(Sdl2Function("SDL_GL_SetSwapInterval"));
    const auto get = reinterpret_cast<int (*)()>(Sdl2Function("SDL_GL_GetSwapInterval"));
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
    if (!set || !get) {
        SDL_SetError("SDL2 beneath the library has no swap interval");
        return -1;
    }
    // SDL2's error text is the library's: a refusal has set it.
    return set(interval) == 0 ? get() : -1;
}

} // namespace vantrel
