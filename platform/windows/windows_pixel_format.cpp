// The window's pixel format, as SDL 1.2's windib driver chooses it: through
// WGL_ARB_pixel_format first, each try with a throwaway window and context
// of its own, with acceleration and then without; where neither matches,
// through GDI's ChoosePixelFormat, which knows no multisampling. It never
// refuses a stereo request, as X11's driver does: where the driver has no
// stereo format, both ARB tries find nothing and GDI's match gives a mono
// window without the multisample buffers asked for, after two throwaway
// contexts.
#include "platform/windows/windows_platform.h"

#include <windows.h>

namespace vantrel {

namespace {

// Whether any of the display's pixel formats is a stereo one for an OpenGL
// window; true where the display cannot be asked, so that SDL finds out.
bool StereoFormatOffered()
{
    HDC screen = GetDC(nullptr);
    if (!screen) {
        return true;
    }
    PIXELFORMATDESCRIPTOR format = {};
    const int count = DescribePixelFormat(screen, 1, sizeof format, &format);
    const DWORD stereo = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_STEREO;
    bool offered = count <= 0;
    for (int i = 1; i <= count && !offered; ++i) {
        offered = DescribePixelFormat(screen, i, sizeof format, &format) != 0 &&
                  (format.dwFlags & stereo) == stereo;
    }
    ReleaseDC(nullptr, screen);
    return offered;
}

} // namespace

void AdjustGlAttributes()
{
    // Mono at once where stereo cannot be had, as X11's refusal gives it.
    if (settings.stereo && !StereoFormatOffered()) {
        SDL_GL_SetAttribute(SDL_GL_STEREO, 0);
    }
}

} // namespace vantrel
