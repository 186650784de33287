// The X11 side of SDL's window.
#include "platform/x11/x11_window.h"
#include "platform/linux/linux.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace vantrel {

bool GetSdlX11Window(SdlX11Window& x11)
{
    SDL_SysWMinfo info = {};
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) {
        return false;
    }
    x11.display = info.info.x11.display;
    x11.graphics = info.info.x11.gfxdisplay ? info.info.x11.gfxdisplay : x11.display;
    x11.window = info.info.x11.window;
    x11.wmWindow = info.info.x11.wmwindow;
    x11.lock = info.info.x11.lock_func;
    x11.unlock = info.info.x11.unlock_func;
    return true;
}

bool ManagedWindowSizeNow(int& width, int& height)
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11)) {
        return false;
    }
    const Window managed = TopLevelWindow(x11);
    if (!managed) {
        return false;
    }
    LockSdlX11(x11);
    unsigned w = 0;
    unsigned h = 0;
    const bool known = GetWindowSize(x11.display, managed, w, h);
    UnlockSdlX11(x11);
    if (!known || w == 0 || h == 0) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

// A resize event told of a size the window did not have yet.
bool awaitingSize = false;
int awaitedWidth = 0, awaitedHeight = 0;
int followedWidth = 0, followedHeight = 0;
Uint32 awaitedSince = 0;
// Long enough for a window manager slowed by load; a window manager that
// gives another size than the one told (mutter) is then asked no more.
const Uint32 awaitBound = 3000;

} // namespace

// SDL2 makes its resize event of the size the window is meant to have as
// soon as the window manager's _NET_WM_STATE leaves fullscreen, before the
// window manager configures the window: under load the event is handled
// while the window still has the fullscreen size, and the configure that
// follows makes no event of its own, since SDL2 already holds that size.
void AwaitWindowSize(int eventWidth, int eventHeight, int nowWidth, int nowHeight)
{
    awaitingSize = eventWidth != nowWidth || eventHeight != nowHeight;
    awaitedWidth = eventWidth;
    awaitedHeight = eventHeight;
    followedWidth = nowWidth;
    followedHeight = nowHeight;
    awaitedSince = SDL_GetTicks();
}

bool AwaitedSizeCame(int& width, int& height)
{
    awaitingSize = awaitingSize && SDL_GetTicks() - awaitedSince < awaitBound;
    if (!awaitingSize || !ManagedWindowSizeNow(width, height)) {
        return false;
    }
    awaitingSize = width != awaitedWidth || height != awaitedHeight;
    const bool changed = width != followedWidth || height != followedHeight;
    followedWidth = width;
    followedHeight = height;
    return changed;
}

bool GetWindowSize(Display* display, Window window, unsigned& width, unsigned& height)
{
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned border = 0;
    unsigned depth = 0;
    return XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) != 0;
}

Window TopLevelWindow(const SdlX11Window& x11)
{
    return x11.wmWindow ? x11.wmWindow : x11.window;
}

void LockSdlX11(const SdlX11Window& x11)
{
    if (x11.lock) {
        x11.lock();
    }
}

void UnlockSdlX11(const SdlX11Window& x11)
{
    if (x11.unlock) {
        x11.unlock();
    }
}

} // namespace vantrel
