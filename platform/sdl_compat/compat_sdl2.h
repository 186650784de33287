// SDL2 beneath the compatibility library, for what that library does not
// pass on. Nothing here works on the classic library: ask
// LinkedToClassicSdl first.
#pragma once

namespace vantrel {

// The function `name` of the SDL2 the library loaded; null where none is.
void* Sdl2Function(const char* name);

// The OpenGL drawable's size as SDL2 has it; false before the window opens.
bool Sdl2DrawableSize(int* width, int* height);
// The window's size in points, which SDL2 reports the pointer in; false
// before the window opens.
bool Sdl2WindowSize(int* width, int* height);

// Tells SDL2 its window's smallest and largest size in points, which it
// hands to the window system (on Wayland, xdg-toplevel's); false where
// SDL2 has no window.
bool Sdl2SetWindowLimits(int minWidth, int minHeight, int maxWidth, int maxHeight);
// Asks SDL2 to give its window this size in points; false where it has none.
bool Sdl2SetWindowSize(int width, int height);
// Whether SDL2's window is fullscreen or maximised, sized by the window
// system alone.
bool Sdl2WindowSizedBySystem();

// Sets the swap interval through SDL2 and answers the one in force, or -1
// with SDL's error set.
int Sdl2SetSwapInterval(int interval);

} // namespace vantrel
