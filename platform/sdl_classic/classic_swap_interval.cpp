// The swap interval at run time on the classic library, which sets it only
// as it sets the mode: through GLX's own swap control, found through SDL.
// GLX_MESA_swap_control first, since the library reads its interval back
// from there (SDL_GL_GetAttribute(SDL_GL_SWAP_CONTROL)); then
// GLX_EXT_swap_control, which other drivers offer.
#include "platform/linux/linux.h"

#include <GL/glx.h>
#include <SDL.h>

#include <cstring>

namespace vantrel {

namespace {

// Functions from addresses: GetProcAddress answers no other way.
// NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast)
template <typename Function> Function GlxFunction(const char* name)
{
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}
// NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)

// -1 where the driver lacks GLX_MESA_swap_control.
int SetMesaSwapInterval(int interval)
{
    const auto set = GlxFunction<int (*)(unsigned)>("glXSwapIntervalMESA");
    const auto get = GlxFunction<int (*)()>("glXGetSwapIntervalMESA");
    if (!set || !get || set(static_cast<unsigned>(interval)) != 0) {
        return -1;
    }
    return get();
}

int SetExtSwapInterval(int interval)
{
    const auto display = GlxFunction<Display* (*)()>("glXGetCurrentDisplay");
    const auto drawable = GlxFunction<GLXDrawable (*)()>("glXGetCurrentDrawable");
    const auto set = GlxFunction<void (*)(Display*, GLXDrawable, int)>("glXSwapIntervalEXT");
    const auto query =
        GlxFunction<void (*)(Display*, GLXDrawable, int, unsigned*)>("glXQueryDrawable");
    const auto extensions = GlxFunction<const char* (*)(Display*, int)>("glXQueryExtensionsString");
    Display* x = display ? display() : nullptr;
    const GLXDrawable current = x && drawable ? drawable() : 0;
    // Asked first: a driver's stub for a function it lacks may fail with an
    // X error, which ends the program.
    const char* names = current && extensions ? extensions(x, XDefaultScreen(x)) : nullptr;
    if (!names || !strstr(names, "GLX_EXT_swap_control") || !set || !query) {
        return -1;
    }
    set(x, current, interval);
    unsigned obtained = 0;
    query(x, current, GLX_SWAP_INTERVAL_EXT, &obtained);
    return static_cast<int>(obtained);
}

} // namespace

int SetClassicSwapInterval(int interval)
{
    const int obtained = SetMesaSwapInterval(interval);
    if (obtained >= 0) {
        return obtained;
    }
    if (const int ext = SetExtSwapInterval(interval); ext >= 0) {
        return ext;
    }
    SDL_SetError("the OpenGL driver has no swap control");
    return -1;
}

} // namespace vantrel
