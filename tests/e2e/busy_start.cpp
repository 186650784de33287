// Preloaded into the program under test: the first video mode is set only
// after a few seconds on the CPU, as a start on a loaded machine spends
// them in Mesa's and LLVM's setting up.
#include <cstdint>
#include <ctime>
#include <dlfcn.h>

namespace {

const long busyMs = 2500;

long NowMs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

// The surface is SDL's own, passed through untouched.
extern "C" void* SDL_SetVideoMode(int width, int height, int bpp, std::uint32_t flags)
{
    static bool first = true;
    if (first) {
        first = false;
        const long until = NowMs() + busyMs;
        volatile unsigned long spins = 0;
        while (NowMs() < until) {
            spins = spins + 1;
        }
    }
    using SetVideoMode = void* (*)(int, int, int, std::uint32_t);
    const auto set = reinterpret_cast<SetVideoMode>(dlsym(RTLD_NEXT, "SDL_SetVideoMode"));
    return set ? set(width, height, bpp, flags) : nullptr;
}
