// The video surface: window, OpenGL context and the fullscreen switch.
#include "display/display.h"
#include "display/classic_resize.h"
#include "display/wayland_connection.h"
#include "display/wayland_frame_watch.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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

// The same mode at another size on the classic library, which starts the
// keyboard afresh as it sets a mode. Success may leave an error text of the
// library's own: the text the program last saw is put back, so that a
// program that looks at SDL's error each frame sees none it did not cause.
SDL_Surface* SetModeAgain(int width, int height, Uint32 flags)
{
    const std::string error = SDL_GetError();
    SDL_Surface* surface = SetModeKeepingTheKeyboard(width, height, windowDepth, flags);
    if (surface && error.empty()) {
        SDL_ClearError();
    } else if (surface) {
        SDL_SetError("%s", error.c_str());
    }
    return surface;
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
    if (surface && FullscreenNeedsDoingByHand()) {
        switched = SwitchFullscreenByHand();
    } else if (surface && FullscreenNeedsTheWindowManager()) {
        switched = SwitchFullscreenThroughWindowManager();
    } else if (surface) {
        switched = SDL_WM_ToggleFullScreen(surface) == 1;
    }
    if (!switched) {
        printf("Unable to toggle fullscreen: %s\n", SDL_GetError());
    }
}

// The compatibility library keeps its OpenGL surface at the first size
// whatever the window does. Only a new mode would give it another, and
// setting one asks the window manager for that size, which undoes a resize
// the user made meanwhile (a drag goes on while the program handles its
// first steps). The surface has no pixels, since OpenGL draws, so its size
// is written into it, as the library writes it when it sets a mode.
void GiveSurfaceTheSize(SDL_Surface& surface, int width, int height)
{
    if (surface.pixels) {
        return;
    }
    surface.w = width;
    surface.h = height;
    surface.pitch = static_cast<Uint16>(width * surface.format->BytesPerPixel);
    surface.clip_rect = SDL_Rect{0, 0, static_cast<Uint16>(width), static_cast<Uint16>(height)};
}

void FollowWindowSize(int width, int height)
{
    // Both libraries keep the surface at its first size, and the classic one
    // its drawable too: a child window it draws into, which only a new mode
    // resizes. For the same OpenGL mode it keeps the context, its state and
    // the surface, and gives them the new size. On Wayland the drawable is
    // followed before every frame as well (display/wayland_drawable.cpp).
    SDL_Surface* surface = SDL_GetVideoSurface();
    if (surface && width > 0 && height > 0) {
        // The window may have been resized again since this event: its size
        // now (setting the mode asks the window manager for the size given,
        // and the event's would undo the newer one).
        ManagedWindowSizeNow(width, height);
        if (!LinkedToClassicSdl()) {
            GiveSurfaceTheSize(*surface, width, height);
        } else if (SDL_Surface* resized = SetModeAgain(
                       width, height, windowFlags | (surface->flags & SDL_FULLSCREEN))) {
            screen = resized;
            width = resized->w;
            height = resized->h;
        }
    }
    NoteViewport(width, height);
    ResizeViewport(width, height);
}

} // namespace vantrel
