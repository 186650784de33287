// The window's size limits and shape on Windows. SDL 1.2's windib driver
// knows of none: the skeleton takes the window's messages before SDL does
// and answers the size Windows asks about (WM_GETMINMAXINFO) and the edge
// the user drags (WM_SIZING) with sizes the limits allow. A resize from
// elsewhere (another program, or wine's X window resized by the window
// manager, which Windows is told of after the fact) is answered with one
// back into them (KeepWindowLimits, again as the window follows it).
// Fullscreen covers the monitor whatever they are; a maximised or
// minimised window is Windows' own size.
#include "platform/windows/windows_platform.h"

#include <windows.h>

namespace vantrel {

extern HWND window;

namespace {

WNDPROC sdlWindowProc = nullptr;

// What the frame adds to the client's size, for the window's style now.
SIZE FrameSize(HWND hwnd)
{
    RECT frame = {};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                       GetMenu(hwnd) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    return {frame.right - frame.left, frame.bottom - frame.top};
}

bool LimitsApply(HWND hwnd)
{
    return WindowSizeLimited() && !WindowCovers() && !IsIconic(hwnd) && !IsZoomed(hwnd);
}

// The window's outer size, width x height, made one whose client the limits
// allow.
void LimitOuterSize(HWND hwnd, int& width, int& height)
{
    const SIZE frame = FrameSize(hwnd);
    int clientWidth = width - frame.cx;
    int clientHeight = height - frame.cy;
    LimitWindowSize(clientWidth, clientHeight);
    width = clientWidth + frame.cx;
    height = clientHeight + frame.cy;
}

void AnswerMinMax(HWND hwnd, MINMAXINFO& info)
{
    const SIZE frame = FrameSize(hwnd);
    if (settings.minWidth > 0 || settings.minHeight > 0) {
        info.ptMinTrackSize.x = settings.minWidth + frame.cx;
        info.ptMinTrackSize.y = settings.minHeight + frame.cy;
    }
    if (settings.maxWidth > 0) {
        info.ptMaxTrackSize.x = settings.maxWidth + frame.cx;
    }
    if (settings.maxHeight > 0) {
        info.ptMaxTrackSize.y = settings.maxHeight + frame.cy;
    }
}

// A drag of one edge keeps that edge's length and gives the other side the
// shape; a corner keeps the largest size inside the one dragged to.
void AnswerSizing(HWND hwnd, WPARAM edge, RECT& rect)
{
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    if (settings.aspectWidth > 0) {
        const SIZE frame = FrameSize(hwnd);
        if (edge == WMSZ_LEFT || edge == WMSZ_RIGHT) {
            height = (width - frame.cx) * settings.aspectHeight / settings.aspectWidth + frame.cy;
        } else if (edge == WMSZ_TOP || edge == WMSZ_BOTTOM) {
            width = (height - frame.cy) * settings.aspectWidth / settings.aspectHeight + frame.cx;
        }
    }
    LimitOuterSize(hwnd, width, height);
    const bool fromLeft = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
    const bool fromTop = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
    fromLeft ? rect.left = rect.right - width : rect.right = rect.left + width;
    fromTop ? rect.top = rect.bottom - height : rect.bottom = rect.top + height;
}

LRESULT CALLBACK KeepLimits(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // SDL answers WM_GETMINMAXINFO for a resizable window without touching
    // it: the limits go over whatever it leaves.
    const LRESULT answer = CallWindowProcW(sdlWindowProc, hwnd, message, wParam, lParam);
    if (!LimitsApply(hwnd)) {
        return answer;
    }
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr): the
    // messages carry their structures as integers
    if (message == WM_GETMINMAXINFO) {
        AnswerMinMax(hwnd, *reinterpret_cast<MINMAXINFO*>(lParam));
    } else if (message == WM_SIZING) {
        AnswerSizing(hwnd, wParam, *reinterpret_cast<RECT*>(lParam));
        return TRUE;
    }
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
    return answer;
}

} // namespace

void KeepWindowLimits()
{
    if (!window) {
        return;
    }
    if (!sdlWindowProc) {
        // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr):
        // Windows keeps a window's procedure as an integer
        sdlWindowProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KeepLimits)));
        // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
    }
    // A windowed window outside the limits now is brought into them.
    RECT outer;
    if (!LimitsApply(window) || !GetWindowRect(window, &outer)) {
        return;
    }
    int width = outer.right - outer.left;
    int height = outer.bottom - outer.top;
    LimitOuterSize(window, width, height);
    if (width != outer.right - outer.left || height != outer.bottom - outer.top) {
        SetWindowPos(window, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

} // namespace vantrel
