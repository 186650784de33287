// Helpers of the program's own that happen to have the names the skeleton
// uses inside. Each would break the skeleton if it took the skeleton's
// place: a wait that returns at once spins while minimised, a key handler
// or fullscreen switch that does nothing loses Escape and F1.
#include <SDL.h>

void WaitForEvent()
{
}

void HandleKeys(SDL_Event* /*event*/)
{
}

void SwitchFullscreen()
{
}

void FollowWindowSize(int /*width*/, int /*height*/)
{
}

void RunEventLoop()
{
}

void OpenSdl()
{
}

void OpenVideoSurface()
{
}

void SetFirstViewport()
{
}

void PrepareVideoDriver()
{
}

bool LinkedToClassicSdl()
{
    return false;
}

void WatchWindowState()
{
}

void EndIfCompositorLost()
{
}
