// The platform's limit on Windows: vantrel's frame (clear colour and depth,
// then swap) straight on Win32 and WGL, with the same pixel format (RGB
// 8/8/8, depth 16, double-buffered) and no swap interval. It draws once its
// window is shown; while minimised it waits in the kernel for a message,
// the least a program can do.
#include <windows.h>

#include <GL/gl.h>

#include <cstdio>

namespace {

bool stopping = false;

LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        glViewport(0, 0, LOWORD(lParam), HIWORD(lParam));
        return 0;
    }
    if (message == WM_CLOSE) {
        stopping = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND OpenWindow()
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = OnMessage;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "Reference";
    RegisterClassA(&windowClass);
    RECT frame = {0, 0, 640, 480}; // the client area, as SDL's window has it
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    return CreateWindowA("Reference", "Reference", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                         CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                         nullptr, nullptr, windowClass.hInstance, nullptr);
}

bool MakeContext(HDC dc)
{
    PIXELFORMATDESCRIPTOR format = {};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 16;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ChoosePixelFormat(dc, &format);
    if (!chosen || !SetPixelFormat(dc, chosen, &format)) {
        return false;
    }
    HGLRC context = wglCreateContext(dc);
    return context && wglMakeCurrent(dc, context);
}

void TurnOffSwapInterval()
{
    const auto swapInterval =
        reinterpret_cast<BOOL(WINAPI*)(int)>(
        reinterpret_cast<void*>(wglGetProcAddress("wglSwapIntervalEXT")));
    if (swapInterval) {
        swapInterval(0);
    }
}

void Dispatch()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        stopping = stopping || message.message == WM_QUIT;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

int main()
{
    HWND window = OpenWindow();
    HDC dc = window ? GetDC(window) : nullptr;
    if (!dc || !MakeContext(dc)) {
        fprintf(stderr, "reference: no window or OpenGL context (error %lu)\n", GetLastError());
        return 1;
    }
    TurnOffSwapInterval();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glViewport(0, 0, 640, 480);
    ShowWindow(window, SW_SHOWNORMAL);
    while (!stopping) {
        Dispatch();
        if (IsIconic(window)) {
            WaitMessage();
            continue;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SwapBuffers(dc);
    }
    return 0;
}
