// Fullscreen on Windows: the window restyled without its frame and moved
// over its monitor, at the mode the monitor has. SDL 1.2's windib driver
// has no SDL_WM_ToggleFullScreen, and a fullscreen video mode makes a new
// window and drops the OpenGL context with every texture and buffer in it.
// Back from fullscreen, the window gets its frame, size and place again.
#include "platform/windows/windows_platform.h"

#include <windows.h>

namespace vantrel {

extern HWND window;

namespace {

bool covering = false;
LONG_PTR windowedStyle = 0;
WINDOWPLACEMENT windowedPlacement = {};

bool Cover()
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    windowedPlacement.length = sizeof windowedPlacement;
    if (!GetWindowPlacement(window, &windowedPlacement) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        SDL_SetError("Windows tells nothing of the window's monitor (error %lu)", GetLastError());
        return false;
    }
    windowedStyle = GetWindowLongPtrW(window, GWL_STYLE);
    SetWindowLongPtrW(window, GWL_STYLE, (windowedStyle & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
    const RECT& area = monitor.rcMonitor;
    SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
    return true;
}

void Uncover()
{
    SetWindowLongPtrW(window, GWL_STYLE, windowedStyle);
    SetWindowPlacement(window, &windowedPlacement);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

} // namespace

bool SwitchWindowFullscreen()
{
    if (!window) {
        SDL_SetError("SDL names no window to make fullscreen");
        return false;
    }
    if (covering) {
        Uncover();
        covering = false;
        return true;
    }
    covering = Cover();
    return covering;
}

bool WindowCovers()
{
    return covering;
}

} // namespace vantrel
