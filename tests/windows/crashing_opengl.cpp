// An OpenGL driver that crashes as a context is made, as a broken vendor's
// DLL does: SDL loads it in place of opengl32.dll (SDL_VIDEO_GL_DRIVER),
// finds the calls it needs, and the first of them faults.
#include <windows.h>

namespace {

[[noreturn]] void Crash()
{
    *static_cast<volatile int*>(nullptr) = 1;
    __builtin_trap();
}

} // namespace

extern "C" {

__declspec(dllexport) void* WINAPI wglGetProcAddress(const char* /*name*/)
{
    Crash();
}

__declspec(dllexport) void* WINAPI wglCreateContext(void* /*device*/)
{
    Crash();
}

__declspec(dllexport) BOOL WINAPI wglDeleteContext(void* /*context*/)
{
    Crash();
}

__declspec(dllexport) BOOL WINAPI wglMakeCurrent(void* /*device*/, void* /*context*/)
{
    Crash();
}

} // extern "C"
