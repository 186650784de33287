// A start that failed for want of file descriptors. Under a low `ulimit -n`
// the libraries fail where they open one (the X connection's socket, the
// OpenGL driver's library) and name whatever they tried next: "x11 not
// available", "Couldn't find matching GLX visual". Those name no cause the
// user can mend; hardly any free after the failure does.
#include "platform/linux/linux.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace vantrel {

namespace {

// The descriptors still free, counted up to `enough`.
int FreeDescriptors(int enough)
{
    std::array<int, 4> probes = {};
    int free = 0;
    while (free < enough && free < static_cast<int>(probes.size())) {
        const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe < 0) {
            break;
        }
        probes.at(free++) = probe;
    }
    for (int i = 0; i < free; ++i) {
        close(probes.at(i));
    }
    return free;
}

} // namespace

void NameMissingDescriptors(const char* toReach)
{
    // A few are left where the libraries closed what they had opened
    // before the one that failed: the X connection's second socket failing,
    // SDL2 closes the first. A start needs more than that.
    if (FreeDescriptors(3) >= 3) {
        return;
    }
    rlimit limit = {};
    getrlimit(RLIMIT_NOFILE, &limit);
    // Formatted here: the classic library's SDL_SetError knows no length
    // modifiers, and took "%ld" for a text it then crashed on.
    std::array<char, 128> text = {};
    snprintf(text.data(), text.size(), "too few file descriptors (ulimit -n %llu) to reach %s",
             static_cast<unsigned long long>(limit.rlim_cur), toReach);
    SDL_SetError("%s", text.data());
}

} // namespace vantrel
