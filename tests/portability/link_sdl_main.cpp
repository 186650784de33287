// SDL's entry shim, as SDLmain gives it where SDL's headers rename the
// program's main to SDL_main (Windows): linked before the skeleton's
// library, as SDLmain is.
#include <SDL.h>

#undef main
int main(int argc, char** argv)
{
    return SDL_main(argc, argv);
}
