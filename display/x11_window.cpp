// The X11 side of SDL's window.
#include "display/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace vantrel {

bool GetSdlX11Window(SdlX11Window& x11)
{
    SDL_SysWMinfo info;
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
