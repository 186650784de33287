// Preloaded into the program under test: says on standard error when SDL's
// teardown begins, so that a test can tell a process that ended at once
// from one whose exit handlers ran SDL_Quit.
#include <dlfcn.h>
#include <unistd.h>

extern "C" void SDL_Quit(void)
{
    static const char line[] = "teardown witness: SDL_Quit\n";
    if (write(STDERR_FILENO, line, sizeof line - 1) < 0) {
        // Nothing to be done about it; the teardown goes on regardless.
    }
    using Quit = void (*)();
    if (const auto quit = reinterpret_cast<Quit>(dlsym(RTLD_NEXT, "SDL_Quit"))) {
        quit();
    }
}
