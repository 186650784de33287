// The window's size limits and shape natively on Wayland (the
// compatibility library's SDL2). The limits go to the compositor as
// xdg-toplevel's minimum and maximum size, through SDL2, which also keeps
// its own resizes within them. xdg-shell has no aspect ratio, and a
// compositor may ignore the limits (sway's "resize set", say): a floating
// window's size is the client's to choose, so a size outside them is
// answered by asking SDL2 for the nearest size within them, which SDL2
// commits and the compositor takes. Fullscreen and maximised windows have
// the compositor's size.
#include "core/platform.h"
#include "platform/linux/linux.h"
#include "platform/sdl_compat/compat_sdl2.h"

namespace vantrel {

bool TellWaylandWindowLimits()
{
    if (!OnSdlWaylandDriver()) {
        return false;
    }
    Sdl2SetWindowLimits(settings.minWidth, settings.minHeight, settings.maxWidth,
                        settings.maxHeight);
    return true;
}

bool ResizeWaylandWindowIntoLimits()
{
    int width = 0;
    int height = 0;
    if (!OnSdlWaylandDriver() || Sdl2WindowSizedBySystem() || !Sdl2WindowSize(&width, &height)) {
        return false;
    }
    const int nowWidth = width;
    const int nowHeight = height;
    LimitWindowSize(width, height);
    return (width != nowWidth || height != nowHeight) && Sdl2SetWindowSize(width, height);
}

} // namespace vantrel
