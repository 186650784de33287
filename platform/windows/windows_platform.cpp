// Windows as a platform: the classic SDL 1.2.15 library's windib driver,
// OpenGL through WGL. Where SDL 1.2 does less on Windows than on X11
// (fullscreen, a minimised window, the swap interval) the platform asks
// Windows itself, through the window SDL made.
#include "platform/windows/windows_platform.h"
#include "platform/sdl/sdl_surface_size.h"

#include <GL/glew.h>
#include <windows.h>

#include <cstdlib>

namespace vantrel {

void PrepareStart()
{
    WatchConsoleQuits();
    // The windib driver names its window class, and captions the window it
    // makes, "SDL_app" unless told otherwise before it starts: the window
    // would show that name until the skeleton captions it. Told here, it
    // opens with its caption. The program's module is the one SDLmain
    // would give it.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): SDL 1.2 only reads it
    SDL_RegisterApp(const_cast<char*>(settings.caption), CS_BYTEALIGNCLIENT,
                    GetModuleHandleW(nullptr));
}

int StartSdlVideo(bool /*takesText*/)
{
    // Windows composes text in its own input method, for every program.
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

void QuitSdlAtExit()
{
    atexit(SDL_Quit);
}

void BeforeWindowOpens()
{
    GuardWindowOpening();
    UncaptionSdlWindow();
}

bool TakeNewWindow(SDL_Surface* surface)
{
    // SDL answers no surface where it made no context, and has said why.
    if (!surface) {
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 0, 0, 0, 0));
    return true;
}

void AfterWindowOpens()
{
    FindSdlWindow();
    EndWindowOpeningGuard();
}

void LoadGlEntryPoints()
{
    // Extensions are optional: the program draws with GL 1.1 alone.
    glewInit();
}

bool SwitchPlatformFullscreen(SDL_Surface* /*surface*/)
{
    return SwitchWindowFullscreen();
}

void FollowWindowSize(int width, int height)
{
    KeepWindowLimits();
    // The windib driver keeps the surface at its first size, and a new mode
    // would make a new context. The drawable is the window's client area,
    // which has its newest size already (a minimised one has none).
    int clientWidth = 0;
    int clientHeight = 0;
    if (ClientSize(clientWidth, clientHeight) && clientWidth > 0 && clientHeight > 0) {
        width = clientWidth;
        height = clientHeight;
    }
    if (SDL_Surface* surface = SDL_GetVideoSurface(); surface && width > 0 && height > 0) {
        GiveSurfaceTheSize(*surface, width, height);
    }
    GiveViewport(width, height);
}

int SetPlatformSwapInterval(int interval)
{
    return SetWglSwapInterval(interval);
}

void GetPlatformDrawableSize(int& width, int& height)
{
    if (ClientSize(width, height)) {
        return;
    }
    const SDL_Surface* surface = SDL_GetVideoSurface();
    width = surface ? surface->w : 0;
    height = surface ? surface->h : 0;
}

void PresentFrame()
{
    SDL_GL_SwapBuffers();
}

bool QuitFromOutside()
{
    return ConsoleQuitCame();
}

} // namespace vantrel
