// The desktop as a platform: X11 and Wayland, on either SDL 1.2 library.
// The two libraries share one ABI, so one binary runs on both, and which
// one it runs on, and where SDL reaches the display, is known only at run
// time: each entry chooses among the parts named for a window system or a
// library.
#include "display/platform.h"

#include "display/classic_resize.h"
#include "display/desktop.h"
#include "display/display.h"
#include "display/wayland_connection.h"
#include "display/wayland_frame_watch.h"

namespace vantrel {

void BeforeWindowOpens()
{
    WatchWindowState();
}

bool WindowHasGlContext()
{
    // SDL answers no surface where it made no context.
    return true;
}

void ClearNewSurface(SDL_Surface* surface)
{
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
}

void AfterWindowOpens()
{
    WatchCompositor();
}

bool SwitchPlatformFullscreen(SDL_Surface* surface)
{
    if (FullscreenNeedsDoingByHand()) {
        return SwitchFullscreenByHand();
    }
    if (FullscreenNeedsTheWindowManager()) {
        return SwitchFullscreenThroughWindowManager();
    }
    return SDL_WM_ToggleFullScreen(surface) == 1;
}

void FollowDrawableToWindow(int& width, int& height)
{
    // The compatibility library draws into the window itself. The classic
    // one draws into a child window of the first size, and counts on the
    // program setting the mode again: for the same OpenGL mode it then
    // resizes that child and keeps the context, its state and the surface.
    SDL_Surface* surface = LinkedToClassicSdl() ? SDL_GetVideoSurface() : nullptr;
    if (!surface || width <= 0 || height <= 0) {
        return;
    }
    // Setting the mode also asks the window manager for that size. The
    // window may have been resized again since this event: asking for the
    // event's size would then undo the newer one.
    ManagedWindowSizeNow(width, height);
    const Uint32 flags = windowFlags | (surface->flags & SDL_FULLSCREEN);
    if (SDL_Surface* resized = SetModeKeepingTheKeyboard(width, height, windowDepth, flags)) {
        screen = resized;
        width = resized->w;
        height = resized->h;
    }
}

void FollowDrawable()
{
    FollowWaylandDrawable();
}

void BeforeSwap()
{
    WatchFramesShown();
    // Around the swap, where Mesa reads the connection: after a loss, a
    // swap or SDL's next pump on the broken connection may crash or loop.
    EndIfCompositorLost();
}

void AfterSwap()
{
    EndIfCompositorLost();
}

void EndIfDisplayLost()
{
    // A lost X server never gets this far: Xlib's handler ends the process
    // (display/video_driver.cpp).
    EndIfCompositorLost();
}

} // namespace vantrel
