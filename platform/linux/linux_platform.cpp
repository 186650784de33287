// The desktop as a platform: X11 and Wayland, on either SDL 1.2 library.
// The two libraries share one ABI, so one binary runs on both, and which
// one it runs on, and where SDL reaches the display, is known only at run
// time: each entry chooses among the parts named for a window system or a
// library.
#include "core/platform.h"

#include "platform/linux/linux.h"
#include "platform/posix/posix_start_watch.h"
#include "platform/sdl_classic/classic_resize.h"
#include "platform/sdl_compat/compat_sdl2.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_frame_watch.h"
#include "platform/x11/x11_window.h"

#include <wayland-client-core.h>

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vantrel {

namespace {

// Switched to fullscreen, which covers the monitor whatever the window's
// size limits.
bool fullscreenNow = false;

// The window had size limits or a shape at some time: they are told again
// when they change, taken away too.
bool limitsTold = false;

// The limits as they are, told to the window system: lifted while
// fullscreen on X11, where a window manager would keep a fullscreen window
// within them; the Wayland compositor leaves them aside there itself. A
// window that never had any is left as the libraries made it.
void TellWindowLimits()
{
    limitsTold = limitsTold || WindowSizeLimited();
    if (limitsTold && !TellWaylandWindowLimits()) {
        TellX11WindowLimits(fullscreenNow);
    }
}

// Fullscreen was left: until the window manager has given the window back
// (at a size within its limits, or for a few seconds at most), its size is
// still the fullscreen one, and asking for another would undo the way back
// (openbox gave the window back at its maximum size).
bool givingBack = false;
Uint32 leftFullscreenAt = 0;
const Uint32 giveBackBound = 3000;

bool GivenBack(int width, int height)
{
    if (givingBack) {
        int limitedWidth = width;
        int limitedHeight = height;
        LimitWindowSize(limitedWidth, limitedHeight);
        const bool within = limitedWidth == width && limitedHeight == height;
        givingBack = !within && SDL_GetTicks() - leftFullscreenAt < giveBackBound;
    }
    return !givingBack;
}

// A windowed window outside its limits asked for the nearest size within
// them, on Wayland (no compositor knows of the shape) and on X11 (where
// no window manager keeps them, or one that reads no hints). True where it
// was asked.
bool PutWindowIntoLimits()
{
    if (fullscreenNow || !WindowSizeLimited()) {
        return false;
    }
    const bool onWayland = OnSdlWaylandDriver();
    int width = 0;
    int height = 0;
    const bool known =
        onWayland ? Sdl2WindowSize(&width, &height) : ManagedWindowSizeNow(width, height);
    if (!known || !GivenBack(width, height)) {
        return false;
    }
    return onWayland ? ResizeWaylandWindowIntoLimits() : ResizeX11WindowIntoLimits();
}

// Where no window manager runs on X11, the window's size is the program's
// alone, set at once: a resize out of the limits is answered with one back
// into them, and not followed. True where it was.
bool PutBackWithoutWindowManager()
{
    return WindowSizeLimited() && !fullscreenNow && !OnSdlWaylandDriver() &&
           !X11WindowManaged() && PutWindowIntoLimits();
}

// The same mode at another size on the classic library, which starts the
// keyboard afresh as it sets a mode. Success may leave an error text of the
// library's own: the text the program last saw is put back, so that a
// program that looks at SDL's error each frame sees none it did not cause.
SDL_Surface* SetModeAgain(int width, int height, Uint32 flags)
{
    const std::string error = SDL_GetError();
    // The classic library writes the window manager's hints anew with
    // every mode, without the limits, which are written again after it.
    // In between, mutter gives the window the size it was last asked for,
    // another client's outside the limits, say: it is asked for this one
    // first.
    if (limitsTold) {
        AskForWindowSize(width, height);
    }
    SDL_Surface* surface = SetModeKeepingTheKeyboard(width, height, windowDepth, flags);
    TellWindowLimits();
    if (surface && error.empty()) {
        SDL_ClearError();
    } else if (surface) {
        SDL_SetError("%s", error.c_str());
    }
    return surface;
}

// The drawable at the window's size: the classic library's own drawable is
// a child window that only a new mode resizes, unless the window manager
// has the window fullscreen.
void SizeDrawable(SDL_Surface& surface, int& width, int& height)
{
    if (!LinkedToClassicSdl()) {
        GiveSurfaceTheSize(surface, width, height);
        return;
    }
    if (ResizeDrawableWhileFullscreen(surface, width, height)) {
        GiveSurfaceTheSize(surface, width, height);
        return;
    }
    const Uint32 flags = WindowFlags() | (surface.flags & SDL_FULLSCREEN);
    if (SDL_Surface* resized = SetModeAgain(width, height, flags)) {
        screen = resized;
        width = resized->w;
        height = resized->h;
    }
}

// A size the window got with no event, asked before a frame: the classic
// drawable resized alone already, or the drawable to size.
void FollowBeforeFrame(bool resizedAlone, int width, int height)
{
    if (SDL_Surface* surface = SDL_GetVideoSurface()) {
        if (resizedAlone) {
            GiveSurfaceTheSize(*surface, width, height);
        } else {
            SizeDrawable(*surface, width, height);
        }
    }
    GiveViewport(width, height);
}

// The drawable follows the window to the size a resize event reports,
// which may come back changed, to the drawable's own.
void FollowDrawableToWindow(int& width, int& height)
{
    // Both libraries keep the surface at its first size, and the classic one
    // its drawable too: a child window it draws into, which only a new mode
    // resizes. For the same OpenGL mode it keeps the context, its state and
    // the surface, and gives them the new size.
    SDL_Surface* surface = SDL_GetVideoSurface();
    if (!surface || width <= 0 || height <= 0) {
        return;
    }
    // On Wayland the event's size is the window's in points, and the
    // drawable's pixels are what the viewport wants (SDL12COMPAT_HIGHDPI).
    // On X11 the window may have been resized again since this event: its
    // size now (setting the mode asks the window manager for the size given,
    // and the event's would undo the newer one). Or it may not have the
    // event's size yet, and then gets it with no event.
    const int eventWidth = width;
    const int eventHeight = height;
    if (!WaylandDrawableSize(width, height) && ManagedWindowSizeNow(width, height)) {
        AwaitWindowSize(eventWidth, eventHeight, width, height);
    }
    SizeDrawable(*surface, width, height);
}

// SDL's connections to the display, watched after a quit signal.
void WatchDisplayConnections()
{
    SdlX11Window x11;
    if (GetSdlX11Window(x11)) {
        WatchDisplayConnection(XConnectionNumber(x11.display), true);
        WatchDisplayConnection(XConnectionNumber(x11.graphics), true);
    } else if (wl_display* wayland = CompositorConnection()) {
        WatchDisplayConnection(wl_display_get_fd(wayland), false);
    }
}

} // namespace

void PrepareStart()
{
    WatchStart();
    PrepareVideoDriver();
    SkipSessionBusStart();
    WatchStartDisplay();
}

int StartSdlVideo(bool takesText)
{
    const int started = StartSdlVideoWatched(takesText);
    if (started < 0) {
        NameMissingDescriptors("the display");
    }
    return started;
}

// SDL's teardown, bounded after a quit signal (the handlers run in the
// reverse order): on a display that does not answer, SDL_Quit waits on it
// for ever.
void QuitSdlAtExit()
{
    atexit(EndSdlTeardownBound);
    atexit(SDL_Quit);
    atexit(BoundSdlTeardown);
}

void BeforeWindowOpens()
{
    WatchWindowOpening();
    WatchWindowState();
}

// GLX and EGL take the attributes as asked, and refuse what they cannot
// give (stereo, most often), which the core answers.
void AdjustGlAttributes() {}

bool TakeNewWindow(SDL_Surface* surface)
{
    // SDL answers no surface where it made no context.
    if (!surface) {
        NameMissingDescriptors("the OpenGL driver");
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    return true;
}

void AfterWindowOpens()
{
    EndComposeTableSkip();
    NoteWindowOpen();
    PlaceWindowOnOneMonitor();
    MakeServerKeyRepeatDetectable();
    WatchCompositor();
    WatchDisplayConnections();
    EndStartWatch();
}

namespace {

bool SwitchFullscreenTheWayThatWorks(SDL_Surface* surface)
{
    switch (NextFullscreenWay()) {
    case FullscreenWay::byHand:
        return SwitchFullscreenByHand();
    case FullscreenWay::windowManager:
        if (LinkedToClassicSdl()) {
            NoteFullscreenAsked();
        }
        return SwitchFullscreenThroughWindowManager();
    case FullscreenWay::library:
        break;
    }
    return SDL_WM_ToggleFullScreen(surface) == 1;
}

} // namespace

bool SwitchPlatformFullscreen(SDL_Surface* surface)
{
    // The size limits are the windowed window's: out of the hints before
    // the window manager is asked to cover the monitor, back in as it is
    // asked to give the window back.
    const bool wasFullscreen = fullscreenNow;
    fullscreenNow = true;
    TellWindowLimits();
    const bool switched = SwitchFullscreenTheWayThatWorks(surface);
    fullscreenNow = switched ? !wasFullscreen : wasFullscreen;
    if (switched && wasFullscreen) {
        givingBack = true;
        leftFullscreenAt = SDL_GetTicks();
    }
    TellWindowLimits();
    return switched;
}

void KeepWindowLimits()
{
    TellWindowLimits();
    PutWindowIntoLimits();
}

void FollowWindowSize(int width, int height)
{
    if (PutBackWithoutWindowManager()) {
        return;
    }
    FollowDrawableToWindow(width, height);
    GiveViewport(width, height);
    // After the drawable, whose following may ask the window manager for
    // the event's size (the classic library's mode): the ask back into the
    // limits comes last.
    PutWindowIntoLimits();
}

int SetPlatformSwapInterval(int interval)
{
    // The classic library sets SDL_GL_SWAP_CONTROL only with the mode; the
    // compatibility library does not pass SDL2's call on.
    return LinkedToClassicSdl() ? SetClassicSwapInterval(interval) : Sdl2SetSwapInterval(interval);
}

void GetPlatformDrawableSize(int& width, int& height)
{
    // The classic library's drawable is a child window that the skeleton
    // keeps at the surface's size (FollowDrawableToWindow), fullscreen too.
    // The compatibility library's surface keeps its first size: SDL2 knows.
    if (!LinkedToClassicSdl() && Sdl2DrawableSize(&width, &height)) {
        return;
    }
    const SDL_Surface* surface = SDL_GetVideoSurface();
    width = surface ? surface->w : 0;
    height = surface ? surface->h : 0;
}

void FollowDrawable()
{
    int width = 0;
    int height = 0;
    const bool alone = FollowDrawableAlone(width, height);
    if (alone || AwaitedSizeCame(width, height)) {
        FollowBeforeFrame(alone, width, height);
    }
    if (WaylandDrawableResized(width, height)) {
        FollowBeforeFrame(true, width, height);
        PutWindowIntoLimits();
    }
}

void PresentFrame()
{
    WatchFramesShown();
    // Around the swap, where Mesa reads the connection: after a loss, a
    // swap or SDL's next pump on the broken connection may crash or loop.
    EndIfCompositorLost();
    SwapBegins();
    SDL_GL_SwapBuffers();
    SwapEnds();
    EndIfCompositorLost();
}

bool QuitFromOutside()
{
    // A lost X server never gets this far: Xlib's handler ends the process
    // (platform/linux/linux_video_driver.cpp).
    EndIfCompositorLost();
    if (!QuitSignalled()) {
        return false;
    }
    QuitTakenByTheLoop();
    return true;
}

void LoadGlEntryPoints()
{
    // Extensions are optional: the program draws with GL 1.1 alone. On
    // Wayland without X, GLEW's GLX build answers GLEW_ERROR_NO_GLX_DISPLAY
    // after loading the context's entry points all the same.
    glewInit();
}

void PrintLine(const char* what, const char* why)
{
    fputs(what, stdout);
    fputs(": ", stdout);
    fputs(why, stdout);
    fputc('\n', stdout);
}

} // namespace vantrel
