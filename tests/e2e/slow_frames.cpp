// Preloaded into the program under test: every frame takes 100 ms longer,
// as on a slow machine or with a heavy scene, so that a key's press and
// release can both arrive before the loop takes the press.
#include <dlfcn.h>
#include <time.h>

extern "C" void SDL_GL_SwapBuffers(void)
{
    const timespec frame = {0, 100 * 1000 * 1000};
    nanosleep(&frame, nullptr);
    using Swap = void (*)();
    if (const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"))) {
        swap();
    }
}
