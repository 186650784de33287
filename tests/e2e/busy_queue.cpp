// Preloaded into the program under test: every frame reads SDL's event
// queue over and over, as a program that looks at the queue from its
// frame does, so that the main thread holds the queue's lock most of the
// time a signal may come.
#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapBuffers(void)
{
    static bool said = false;
    if (!said) {
        // For the test, which signals the program only once it is here.
        static const char line[] = "busy_queue: reading the queue\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
        said = true;
    }
    SDL_Event event;
    for (int look = 0; look < 20000; ++look) {
        SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS);
    }
    using Swap = void (*)();
    if (const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"))) {
        swap();
    }
}
