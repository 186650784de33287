// The X11 side of SDL's window.
#include "display/x11_window.h"
#include "display/desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace vantrel {

// Fills x11 only on success; on false the caller's struct is left as it was. True promises a
// display but not a window: x11.window can still be 0, so callers test it.
bool GetSdlX11Window(SdlX11Window& x11)
{
    SDL_SysWMinfo info;
    // SDL_GetWMInfo reads the version the caller was built with, so this has to come first.
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display) {
        return false;
    }
    x11.display = info.info.x11.display;
    x11.window = info.info.x11.window;
    x11.wmWindow = info.info.x11.wmwindow;
    x11.lock = info.info.x11.lock_func;
    x11.unlock = info.info.x11.unlock_func;
    return true;
}

// Asks the X server itself; width and height are written only when true is returned.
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
    // Held just for the round trip and released before the result is tested, so no return leaves
    // it locked.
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

// Takes no lock of its own. XGetGeometry needs somewhere to put every value, wanted or not.
bool GetWindowSize(Display* display, Window window, unsigned& width, unsigned& height)
{
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned border = 0;
    unsigned depth = 0;
    return XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) != 0;
}

// Gives 0 when both windows are 0.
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
