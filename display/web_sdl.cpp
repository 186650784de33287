// What the browser's SDL (Emscripten's) lacks of SDL 1.2 or gets wrong,
// defined here in the place of its own.
//
// SDL's error text, which it does not keep: its SDL_SetError does nothing
// and its SDL_GetError always answers "unknown SDL-emscripten error", and
// every diagnostic line would say so.
#include <SDL.h>

#include <array>
#include <cstdarg>
#include <cstdio>

namespace {

std::array<char, 1024> errorText = {};

} // namespace

extern "C" void SDL_SetError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(errorText.data(), errorText.size(), format, arguments);
    va_end(arguments);
}

extern "C" const char* SDL_GetError()
{
    return errorText.data();
}

extern "C" void SDL_ClearError()
{
    errorText[0] = '\0';
}

// WebGL is the browser's: there is no OpenGL library to load.
extern "C" int SDL_GL_LoadLibrary(const char* /*path*/)
{
    return 0;
}
