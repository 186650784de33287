// The program on a Wayland compositor, through the compatibility library.
#include "display/display.h"
#include "display/wayland_connection.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <wayland-client-core.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <string>
#include <unistd.h>

namespace vantrel {

namespace {

// Whether SDL_VIDEODRIVER was in the environment the program was started
// with. The compatibility library sets it to x11 as it loads, before main,
// for programs it takes for X clients, so the variable as it is now cannot
// tell the user's choice from the library's. Where the starting environment
// cannot be read, a driver that is set counts as the user's.
bool UserChoseVideoDriver()
{
    std::ifstream starting("/proc/self/environ", std::ios::binary);
    if (!starting) {
        return getenv("SDL_VIDEODRIVER") != nullptr;
    }
    std::string entry;
    while (std::getline(starting, entry, '\0')) {
        if (entry.rfind("SDL_VIDEODRIVER=", 0) == 0) {
            return true;
        }
    }
    return false;
}

bool XDisplayUsable()
{
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) {
        return false;
    }
    XCloseDisplay(probe);
    return true;
}

// SDL2's SDL_SysWMinfo as its Wayland driver fills it: the version asked
// for, the window system, then a 64-byte union whose Wayland member begins
// with the display.
struct Sdl2WindowInfo {
    Uint8 major, minor, patch;
    int subsystem;
    wl_display* display;
    Uint8 rest[56]; // the union's other 64 - 8 bytes
};
const int sdl2WaylandSubsystem = 6; // SDL_SYSWM_WAYLAND

// The connection SDL's Wayland driver talks through, or null when SDL is on
// another driver or the connection cannot be found. SDL 1.2's own window
// information knows only X11, so the window comes from the compatibility
// library's extension and its information from SDL2 itself, which that
// library has already loaded.
wl_display* SdlWaylandDisplay()
{
    std::array<char, 16> driver = {};
    if (!SDL_VideoDriverName(driver.data(), static_cast<int>(driver.size())) ||
        strcmp(driver.data(), "wayland") != 0) {
        return nullptr;
    }
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!sdl2) {
        return nullptr;
    }
    // Functions from addresses: dlsym and GetProcAddress answer no other way.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    auto* window = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("SDL12COMPAT_GetWindow"));
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    auto* windowInfo = reinterpret_cast<int (*)(void*, Sdl2WindowInfo*)>(
        dlsym(sdl2, "SDL_GetWindowWMInfo"));
    void* sdl2Window = window ? window() : nullptr;
    wl_display* display = nullptr;
    Sdl2WindowInfo info = {};
    // The oldest layout with the Wayland member asks SDL to fill the least.
    info.major = 2;
    info.patch = 6;
    if (sdl2Window && windowInfo && windowInfo(sdl2Window, &info) &&
        info.subsystem == sdl2WaylandSubsystem) {
        display = info.display;
    }
    dlclose(sdl2);
    return display;
}

// Whether the Wayland connection has failed. libwayland-client is SDL2's:
// loaded by SDL2 wherever its Wayland driver runs, so a program on X never
// loads it, and one on Wayland takes the copy SDL2 talks through.
bool ConnectionFailed(wl_display* display)
{
    void* client = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!client) {
        return false;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    auto* getError = reinterpret_cast<decltype(&wl_display_get_error)>(
        dlsym(client, "wl_display_get_error"));
    const bool failed = getError && getError(display) != 0;
    dlclose(client);
    return failed;
}

} // namespace

void PreferWaylandWithoutX()
{
    // The compatibility library puts programs linked to Xlib, as this one
    // is through GLEW's GLX build, on X11, and without an X server they
    // cannot start, although SDL2 would draw on the compositor.
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland || UserChoseVideoDriver() || XDisplayUsable()) {
        return;
    }
    setenv("SDL_VIDEODRIVER", "wayland", 1);
}

void EndIfCompositorLost()
{
    wl_display* display = SdlWaylandDisplay();
    if (!display || !ConnectionFailed(display)) {
        return;
    }
    // The window and the context went with the compositor; SDL's teardown
    // has nothing left to talk to.
    fprintf(stderr, "vantrel: lost the connection to the Wayland compositor\n");
    fflush(stdout);
    _exit(1);
}

} // namespace vantrel
