// The video surface: window, OpenGL context and the fullscreen switch.
#include "display/display.h"
#include "display/classic_resize.h"
#include "display/wayland_connection.h"
#include "display/wayland_frame_watch.h"

#include <cstdio>
#include <cstdlib>

SDL_Surface* screen = nullptr;

namespace vantrel {

namespace {

const int windowDepth = 32;
const Uint32 windowFlags = SDL_HWSURFACE | SDL_OPENGL | SDL_RESIZABLE;

void RequestGlAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (multisampleSamples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisampleSamples);
    }
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, swapInterval); // 0: no frame cap
    SDL_GL_SetAttribute(SDL_GL_STEREO, stereoTried ? 1 : 0);
}

} // namespace

void OpenVideoSurface()
{
    screen = nullptr;
    WatchWindowState();
    RequestGlAttributes();
    // Loaded by hand, SDL's OpenGL library outlives a refused attempt: the
    // compatibility library would otherwise unload it when the stereo
    // window is refused, then load it and probe the driver with a window
    // and context of its own once more for the mono one. The stereo
    // attempt then costs one visual lookup. Should loading fail here,
    // SDL_SetVideoMode tries again itself and reports what fails.
    SDL_GL_LoadLibrary(nullptr);
    screen = SDL_SetVideoMode(windowWidth, windowHeight, windowDepth, windowFlags);
    if (!screen && stereoTried) {
        // Most drivers offer no stereo visual at all, and SDL then finds no
        // visual for the whole request: a mono window beats no window.
        SDL_GL_SetAttribute(SDL_GL_STEREO, 0);
        screen = SDL_SetVideoMode(windowWidth, windowHeight, windowDepth, windowFlags);
    }
    if (!screen) {
        printf("Unable to open screen surface: %s\n", SDL_GetError());
        exit(1);
    }

    SDL_FillRect(screen, nullptr, SDL_MapRGBA(screen->format, 0, 0, 0, 0));
    SDL_WM_SetCaption(windowCaption, nullptr);
    WatchCompositor();
}

void PresentFrame()
{
    int width = 0;
    int height = 0;
    if (FollowDrawableAlone(width, height)) {
        NoteViewport(width, height);
        ResizeViewport(width, height);
    }
    WatchFramesShown();
    // Around the swap, where Mesa reads the connection: after a loss, a
    // swap or SDL's next pump on the broken connection may crash or loop.
    EndIfCompositorLost();
    SDL_GL_SwapBuffers();
    EndIfCompositorLost();
}

void TellLoopWindowShown(bool shown)
{
    SDL_Event event = {};
    event.type = SDL_ACTIVEEVENT;
    event.active.gain = shown ? 1 : 0;
    event.active.state = SDL_APPACTIVE;
    // A full queue loses this one change; the window's next change tells
    // again.
    SDL_PushEvent(&event);
}

void SetFirstViewport()
{
    // The size asked for, whatever the window manager made of it: a resize
    // event follows where it differs.
    NoteViewport(windowWidth, windowHeight);
    ResizeViewport(windowWidth, windowHeight);
}

void SwitchFullscreen()
{
    SDL_Surface* surface = SDL_GetVideoSurface();
    bool switched = false;
    if (surface) {
        switch (NextFullscreenWay()) {
        case FullscreenWay::byHand:
            switched = SwitchFullscreenByHand();
            break;
        case FullscreenWay::windowManager:
            if (LinkedToClassicSdl()) {
                NoteFullscreenAsked();
            }
            switched = SwitchFullscreenThroughWindowManager();
            break;
        case FullscreenWay::library:
            switched = SDL_WM_ToggleFullScreen(surface) == 1;
            break;
        }
    }
    if (!switched) {
        printf("Unable to toggle fullscreen: %s\n", SDL_GetError());
    }
}

void FollowWindowSize(int width, int height)
{
    // The compatibility library draws into the window itself. The classic
    // one draws into a child window of the first size, and counts on the
    // program setting the mode again: for the same OpenGL mode it then
    // resizes that child and keeps the context, its state and the surface.
    SDL_Surface* surface = LinkedToClassicSdl() ? SDL_GetVideoSurface() : nullptr;
    if (surface && width > 0 && height > 0) {
        // Setting the mode also asks the window manager for that size. The
        // window may have been resized again since this event: asking for
        // the event's size would then undo the newer one.
        ManagedWindowSizeNow(width, height);
        const Uint32 flags = windowFlags | (surface->flags & SDL_FULLSCREEN);
        SDL_Surface* resized = ResizeDrawableWhileFullscreen(width, height)
                                   ? nullptr
                                   : SetModeKeepingTheKeyboard(width, height, windowDepth, flags);
        if (resized) {
            screen = resized;
            width = resized->w;
            height = resized->h;
        }
    }
    NoteViewport(width, height);
    ResizeViewport(width, height);
}

} // namespace vantrel
