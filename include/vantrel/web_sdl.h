// SDL 1.2's calls that the browser's SDL (Emscripten's) has but does not
// declare, its headers being SDL 1.3's: a program written for SDL 1.2
// builds for the web unchanged, in C as in C++.
#pragma once

#include <SDL.h>

// SDL 1.2's swap control attribute, which SDL 1.3 left out; the browser
// paces frames itself.
#ifdef __cplusplus
// NOLINTNEXTLINE(readability-identifier-naming): SDL's own name
constexpr SDL_GLattr SDL_GL_SWAP_CONTROL = static_cast<SDL_GLattr>(16);
extern "C" {
#else
// An enumerator, as SDL 1.2's is: C takes it wherever an SDL_GLattr goes.
enum { SDL_GL_SWAP_CONTROL = 16 };
#endif

// The keyboard as it is now, indexed by key symbol (SDLK_...).
Uint8* SDL_GetKeyState(int* numkeys); // NOLINT(readability-identifier-naming): SDL's

#ifdef __cplusplus
}
#endif
