// The video surface: window, OpenGL context and the fullscreen switch.
#include "core/display.h"
#include "core/platform.h"

#include <cstdlib>

SDL_Surface* screen = nullptr;

namespace vantrel {

extern const int windowDepth = 32;

Uint32 WindowFlags()
{
    const Uint32 flags = SDL_HWSURFACE | SDL_OPENGL | SDL_RESIZABLE;
    return settings.borderless ? flags | SDL_NOFRAME : flags;
}

namespace {

// Alpha and stencil only when asked for: SDL's defaults are none.
void RequestGlAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (settings.alphaBits > 0) {
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, settings.alphaBits);
    }
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, settings.depthBits);
    if (settings.stencilBits > 0) {
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, settings.stencilBits);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (settings.samples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, settings.samples);
    }
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, settings.swapInterval); // 0: no frame cap
    SDL_GL_SetAttribute(SDL_GL_STEREO, settings.stereo ? 1 : 0);
}

} // namespace

void OpenVideoSurface()
{
    screen = nullptr;
    BeforeWindowOpens();
    RequestGlAttributes();
    AdjustGlAttributes();
    PrepareWindow();
    // Loaded by hand, SDL's OpenGL library outlives a refused attempt: the
    // compatibility library would otherwise unload it when the stereo
    // window is refused, then load it and probe the driver with a window
    // and context of its own once more for the mono one. The stereo
    // attempt then costs one visual lookup. Should loading fail here,
    // SDL_SetVideoMode tries again itself and reports what fails.
    SDL_GL_LoadLibrary(nullptr);
    // The first size as the size limits and shape allow it, where the run's
    // settings asked for another.
    if (!CheckWindowLimits()) {
        PrintLine("Unable to open screen surface", SDL_GetError());
        exit(1);
    }
    LimitWindowSize(settings.width, settings.height);
    const int width = settings.width;
    const int height = settings.height;
    screen = SDL_SetVideoMode(width, height, windowDepth, WindowFlags());
    if (!screen && settings.stereo) {
        // Most drivers offer no stereo visual at all, and SDL then finds no
        // visual for the whole request: a mono window beats no window.
        SDL_GL_SetAttribute(SDL_GL_STEREO, 0);
        screen = SDL_SetVideoMode(width, height, windowDepth, WindowFlags());
    }
    if (!TakeNewWindow(screen)) {
        screen = nullptr;
    }
    if (!screen) {
        PrintLine("Unable to open screen surface", SDL_GetError());
        exit(1);
    }

    SDL_WM_SetCaption(settings.caption, nullptr);
    AfterWindowOpens();
    KeepWindowLimits();
    // Through the same switch as F1, with its workarounds: SDL_FULLSCREEN
    // at the first mode would pass them by.
    if (settings.fullscreen) {
        ToggleFullscreen();
    }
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

int viewportWidth = 0;
int viewportHeight = 0;

void GiveViewport(int width, int height)
{
    viewportWidth = width;
    viewportHeight = height;
    ResizeViewport(width, height);
}

void SetFirstViewport()
{
    // The size asked for, whatever the window manager made of it: a resize
    // event follows where it differs.
    GiveViewport(settings.width, settings.height);
}

} // namespace vantrel

bool ToggleFullscreen()
{
    SDL_Surface* surface = SDL_GetVideoSurface();
    const bool switched = surface && vantrel::SwitchPlatformFullscreen(surface);
    if (!switched) {
        vantrel::PrintLine("Unable to toggle fullscreen", SDL_GetError());
    }
    return switched;
}
