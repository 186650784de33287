// The window SDL's windib driver made, read through Windows itself where
// SDL 1.2 knows less than Windows does: its client size, whether it is
// minimised, and the swap interval.
#include "platform/windows/windows_platform.h"

#include <SDL_syswm.h>
#include <windows.h>

namespace vantrel {

HWND window = nullptr;

void FindSdlWindow()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    window = SDL_GetWMInfo(&info) == 1 ? info.window : nullptr;
}

void UncaptionSdlWindow()
{
    // Whoever waits for the caption (a test, a window manager's rule) then
    // finds a window that is ready: as SDL sets its mode, the window shows
    // before its pixel format is set, and under wine setting it puts back
    // the size the window had, over a resize from outside in the meantime.
    // Looked up again once open: SDL makes the window anew where it cannot
    // set the pixel format on this one.
    FindSdlWindow();
    if (window) {
        SetWindowTextW(window, L"");
    }
}

bool ClientSize(int& width, int& height)
{
    RECT client;
    if (!window || !GetClientRect(window, &client)) {
        return false;
    }
    width = client.right - client.left;
    height = client.bottom - client.top;
    return true;
}

bool WindowShows()
{
    // SDL reports a minimised window only as losing the input focus: it
    // tells SDL_APPACTIVE's loss late, at the restore.
    return !window || (IsWindowVisible(window) && !IsIconic(window));
}

int SetWglSwapInterval(int interval)
{
    // SDL 1.2 sets the interval only as it makes the context.
    using SwapInterval = BOOL(WINAPI*)(int);
    using GetSwapInterval = int(WINAPI*)();
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): WGL's lookup
    const auto set = reinterpret_cast<SwapInterval>(
        reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    const auto get = reinterpret_cast<GetSwapInterval>(
        reinterpret_cast<void*>(wglGetProcAddress("wglGetSwapIntervalEXT")));
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
    if (!set || !get) {
        SDL_SetError("the OpenGL driver has no WGL_EXT_swap_control");
        return -1;
    }
    if (!set(interval)) {
        SDL_SetError("wglSwapIntervalEXT(%d) failed (error %lu)", interval, GetLastError());
        return -1;
    }
    return get();
}

} // namespace vantrel
