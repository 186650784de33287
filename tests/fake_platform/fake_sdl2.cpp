// The SDL2 beneath the compatibility library, as far as the program reaches
// into it: a shared library of SDL2's name, so that the program finds it
// already loaded, as in a real process, and asks it about its window and
// for a watch on its events. The fake platform says what it answers.
#include <cstdint>

namespace {

// SDL2's window information, as far as its Wayland member goes.
struct WindowInfo {
    uint8_t major, minor, patch;
    int subsystem;
    void* display;
    void* surface;
    uint8_t rest[48];
};
const int waylandSubsystem = 6;

void* window = nullptr;
void* display = nullptr;
void* surface = nullptr;
int (*watch)(void*, void*) = nullptr;
void* watchData = nullptr;
int swapInterval = 0;

} // namespace

extern "C" {

// For the fake platform: the window SDL2 has, on the given connection.
__attribute__((visibility("default"))) void FakeSdl2Open(void* newWindow, void* newDisplay,
                                                        void* newSurface)
{
    window = newWindow;
    display = newDisplay;
    surface = newSurface;
    watch = nullptr;
}

// SDL2 queues an SDL_QUIT: its watchers see it first.
__attribute__((visibility("default"))) void FakeSdl2Quit()
{
    uint32_t event[14] = {0x100};
    if (watch) {
        watch(watchData, event);
    }
}

__attribute__((visibility("default"))) int SDL_GetWindowWMInfo(void* asked, WindowInfo* info)
{
    if (!asked || asked != window) {
        return 0;
    }
    info->subsystem = waylandSubsystem;
    info->display = display;
    info->surface = surface;
    return 1;
}

// SDL2's swap interval, which its window's context keeps.
__attribute__((visibility("default"))) int SDL_GL_SetSwapInterval(int interval)
{
    swapInterval = interval;
    return 0;
}

__attribute__((visibility("default"))) int SDL_GL_GetSwapInterval()
{
    return swapInterval;
}

__attribute__((visibility("default"))) void SDL_AddEventWatch(int (*filter)(void*, void*),
                                                             void* userdata)
{
    watch = filter;
    watchData = userdata;
}

} // extern "C"
