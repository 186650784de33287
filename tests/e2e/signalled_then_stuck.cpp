// Preloaded into the program under test: after a few frames the program is
// sent SIGTERM while it draws, and the swap that follows never returns, as
// a deadlocked driver's would. The signal comes before the swap, not in it.
#include <csignal>
#include <dlfcn.h>
#include <unistd.h>

namespace {

volatile bool signalled = false;

} // namespace

extern "C" void glClear(unsigned int mask)
{
    static int frames = 0;
    if (++frames == 6) {
        signalled = true;
        // For the test, which times the end from here: the frames before
        // take as long as a loaded machine makes them.
        static const char line[] = "signalled_then_stuck: SIGTERM raised\n";
        [[maybe_unused]] const ssize_t said = write(STDERR_FILENO, line, sizeof line - 1);
        raise(SIGTERM);
    }
    using Clear = void (*)(unsigned int);
    if (const auto clear = reinterpret_cast<Clear>(dlsym(RTLD_NEXT, "glClear"))) {
        clear(mask);
    }
}

extern "C" void SDL_GL_SwapBuffers(void)
{
    while (signalled) {
        pause();
    }
    using Swap = void (*)();
    if (const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"))) {
        swap();
    }
}
