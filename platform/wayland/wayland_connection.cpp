// The program on a Wayland compositor, through the compatibility library.
#include "platform/linux/linux.h"
#include "core/platform.h"
#include "platform/wayland/wayland_connection.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <wayland-client-core.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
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
// with the display and the window's surface.
struct Sdl2WindowInfo {
    Uint8 major, minor, patch;
    int subsystem;
    wl_display* display;
    wl_surface* surface;
    Uint8 rest[48]; // the union's other 64 - 16 bytes
};
const int sdl2WaylandSubsystem = 6; // SDL_SYSWM_WAYLAND
const Uint32 sdl2Quit = 0x100;      // SDL2's SDL_QUIT

using Sdl2EventWatch = int (*)(void* userdata, void* event);

// SDL 1.2's own window information knows only X11, so the window comes
// from the compatibility library's extension and its information from
// SDL2 itself, which that library has already loaded. Found once the
// window is open; null on any other driver.
void* (*sdl12Window)() = nullptr;
int (*sdl2WindowInfo)(void*, Sdl2WindowInfo*) = nullptr;
wl_display* compositor = nullptr;

bool SdlOnWayland()
{
    std::array<char, 16> driver = {};
    return SDL_VideoDriverName(driver.data(), static_cast<int>(driver.size())) &&
           strcmp(driver.data(), "wayland") == 0;
}

Sdl2WindowInfo SdlWindowInfo()
{
    Sdl2WindowInfo info = {};
    void* sdl2Window = sdl12Window ? sdl12Window() : nullptr;
    // The oldest layout with the Wayland member asks SDL to fill the least.
    info.major = 2;
    info.patch = 6;
    if (!sdl2Window || !sdl2WindowInfo || !sdl2WindowInfo(sdl2Window, &info) ||
        info.subsystem != sdl2WaylandSubsystem) {
        info = {};
    }
    return info;
}

// SDL2 reports a lost connection as a quit from inside its pump, and the
// compatibility library pumps SDL2 again at once in the same call: with
// events still queued on the broken connection, libdecor's cairo plugin
// then loops for ever in wl_display_dispatch_pending. SDL2 hands every
// event it queues to its watchers first, which is the last moment to end.
int SDLCALL EndOnLostQuit(void* /*userdata*/, void* event)
{
    if (*static_cast<const Uint32*>(event) == sdl2Quit) {
        EndIfCompositorLost();
    }
    return 1;
}

int compositorView = -1;
pid_t compositorPid = 0; // the process listening where the view connected
sockaddr_un compositorAddress = {}; // where the view connected
// How many descriptors are looked through for the library's own
// connections to the compositor.
const int connectionScanFds = 256;

// Where libwayland would connect: WAYLAND_DISPLAY, a name in
// XDG_RUNTIME_DIR or a path of its own.
std::string CompositorSocketPath()
{
    const char* name = getenv("WAYLAND_DISPLAY");
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    name = name && *name ? name : "wayland-0";
    if (name[0] == '/') {
        return name;
    }
    return runtime && *runtime ? std::string(runtime) + "/" + name : std::string();
}

} // namespace

bool HoldCompositorView()
{
    const char* driver = getenv("SDL_VIDEODRIVER");
    const std::string path = CompositorSocketPath();
    sockaddr_un address = {};
    if (!driver || strcmp(driver, "wayland") != 0 || path.empty() ||
        path.size() >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::copy(path.begin(), path.end(), std::begin(address.sun_path));
    compositorAddress = address;
    compositorView = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the sockets API
    if (compositorView >= 0 && connect(compositorView, reinterpret_cast<sockaddr*>(&address),
                                       sizeof address) != 0) {
        close(compositorView);
        compositorView = -1;
    }
    ucred peer = {};
    socklen_t size = sizeof peer;
    if (compositorView >= 0 &&
        getsockopt(compositorView, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0) {
        compositorPid = peer.pid;
    }
    return compositorView >= 0;
}

bool HoldsCompositorView()
{
    return compositorView >= 0;
}

namespace {

bool HungUp(int fd)
{
    pollfd connection = {fd, POLLIN | POLLRDHUP, 0};
    if (poll(&connection, 1, 0) <= 0) {
        return false;
    }
    if (connection.revents & (POLLHUP | POLLRDHUP | POLLERR)) {
        return true;
    }
    char byte = 0;
    return recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// The view, or SDL2's own connection: ending, a compositor may drop
// SDL2's first (weston, under load) and
// the view only seconds later.
bool AnyConnectionHungUp()
{
    for (int fd = 0; fd < connectionScanFds; ++fd) {
        ucred peer = {};
        socklen_t size = sizeof peer;
        const bool toCompositor =
            fd == compositorView ||
            (compositorPid > 0 && getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
             peer.pid == compositorPid);
        if (toCompositor && HungUp(fd)) {
            return true;
        }
    }
    return false;
}

// A new client's wl_display.sync is answered within `waitMs`: the
// compositor is at work. One that is ending has left its loop, and answers
// no new client while it closes the ones it had.
bool CompositorAnswers(int waitMs)
{
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return false;
    }
    // To the display (object 1): request 0, sync, of 12 bytes, its callback
    // object 2; in the host's byte order, as the wire has it.
    const std::array<uint32_t, 3> sync = {1, 12U << 16, 2};
    pollfd readable = {probe, POLLIN, 0};
    char byte = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the sockets API
    const bool answered = connect(probe, reinterpret_cast<const sockaddr*>(&compositorAddress),
                                  sizeof compositorAddress) == 0 &&
                          write(probe, sync.data(), sizeof sync) == sizeof sync &&
                          poll(&readable, 1, waitMs) == 1 &&
                          recv(probe, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 1;
    close(probe);
    return answered;
}

} // namespace

bool CompositorViewLost(int waitMs)
{
    if (compositorView < 0) {
        return false;
    }
    // A compositor that still answers is not going: the wait for its
    // connections to close would only hold a real crash for all of it.
    const int stepMs = 20;
    const int answerMs = 2000;
    for (int waited = 0;; waited += stepMs) {
        if (AnyConnectionHungUp()) {
            return true;
        }
        if (waited >= waitMs || (waited == 0 && CompositorAnswers(std::min(waitMs, answerMs)))) {
            return false;
        }
        poll(nullptr, 0, stepMs);
    }
}

void DropCompositorView()
{
    if (compositorView >= 0) {
        close(compositorView);
        compositorView = -1;
    }
}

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

void WatchCompositor()
{
    compositor = nullptr;
    if (!SdlOnWayland()) {
        return;
    }
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!sdl2) {
        return;
    }
    // Functions from addresses: dlsym and GetProcAddress answer no other way.
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast)
    sdl12Window = reinterpret_cast<void* (*)()>(SDL_GL_GetProcAddress("SDL12COMPAT_GetWindow"));
    sdl2WindowInfo = reinterpret_cast<int (*)(void*, Sdl2WindowInfo*)>(
        dlsym(sdl2, "SDL_GetWindowWMInfo"));
    auto* addWatch = reinterpret_cast<void (*)(Sdl2EventWatch, void*)>(
        dlsym(sdl2, "SDL_AddEventWatch"));
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
    compositor = SdlWindowInfo().display;
    if (compositor && addWatch) {
        addWatch(EndOnLostQuit, nullptr);
    }
    // The compatibility library keeps SDL2 loaded: the functions stay.
    dlclose(sdl2);
}

wl_display* CompositorConnection()
{
    return compositor;
}

wl_surface* CompositorSurface()
{
    // Asked each time: the compatibility library may make its window anew.
    return compositor ? SdlWindowInfo().surface : nullptr;
}

void EndIfCompositorLost()
{
    if (!compositor || wl_display_get_error(compositor) == 0) {
        return;
    }
    // The window and the context went with the compositor; SDL's teardown
    // has nothing left to talk to.
    fprintf(stderr, "vantrel: lost the connection to the Wayland compositor\n");
    fflush(stdout);
    _exit(1);
}

} // namespace vantrel
