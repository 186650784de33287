// Preloaded into the program under test: at the first frame, writes the
// session bus address the program's environment holds then, which every
// process it starts from now on inherits, into the file that
// ENVIRONMENT_WITNESS names ("unset" where there is none).
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern "C" void SDL_GL_SwapBuffers(void)
{
    static bool written = false;
    const char* path = getenv("ENVIRONMENT_WITNESS");
    if (!written && path) {
        written = true;
        const char* address = getenv("DBUS_SESSION_BUS_ADDRESS");
        const char* text = address ? address : "unset";
        const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0 && write(fd, text, strlen(text)) < 0) {
            // The test then finds the file empty and says so.
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    using Swap = void (*)();
    if (const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"))) {
        swap();
    }
}
