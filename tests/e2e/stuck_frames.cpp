// Preloaded into the program under test: after a few frames, a swap that
// never returns, as a deadlocked driver's would. Signals are still taken
// while it waits, as they are in a driver's futex wait.
#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapBuffers(void)
{
    static int frames = 0;
    if (++frames > 5) {
        // For the test, which signals the program only once it is held here.
        static const char line[] = "stuck_frames: this swap never returns\n";
        [[maybe_unused]] const ssize_t said = write(STDERR_FILENO, line, sizeof line - 1);
        for (;;) {
            pause();
        }
    }
    using Swap = void (*)();
    if (const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"))) {
        swap();
    }
}
