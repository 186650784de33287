// SDL's video started under the start's watch: SDL's own handlers for the
// quit signals taken in under the watch's as SDL puts them in, and the X
// error handler and the Wayland compositor's check set up once SDL's
// environment is settled.
#include "platform/linux/linux.h"
#include "platform/posix/posix_start_parts.h"
#include "platform/posix/posix_start_watch.h"

#include <SDL.h>

#include <dlfcn.h>

namespace vantrel {

namespace {

const Uint32 sdl2Events = 0x4000; // SDL2's SDL_INIT_EVENTS

// SDL2's events, which put in its handlers, started before its video.
void StartSdl2Events()
{
    if (void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
        auto* init = reinterpret_cast<int (*)(Uint32)>(dlsym(sdl2, "SDL_InitSubSystem"));
        if (init) {
            init(sdl2Events);
        }
        dlclose(sdl2);
    }
}

} // namespace

void WatchStartDisplay()
{
    TakeStartXErrors();
    CheckCompositorDuringStart();
}

int StartSdlVideoWatched(bool takesText)
{
    // SDL answers SIGINT and SIGTERM only where nobody else does, and puts
    // its handlers in as its events start: SDL2 at once, the classic library
    // at the end of its video start. Until then the signals end the program
    // by their default, which the classic library, starting no process,
    // needs no more than. SDL2 (and libdbus through it) has started already.
    LeaveQuitSignalsToDefault();
    if (LinkedToClassicSdl()) {
        LeaveSdlQuitToTheLoop();
    } else {
        StartSdl2Events();
    }
    TakeInSdlAnswers();
    const int result = StartVideoSubsystem(takesText);
    TakeInSdlAnswers();
    // SDL2 has asked libdbus for its bus by now: as SDL started, and for
    // the input method and the screensaver as its video started.
    EndSessionBusSkip();
    return result;
}

} // namespace vantrel
