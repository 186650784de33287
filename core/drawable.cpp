// The OpenGL drawable at run time, as a program asks: its size, and how
// many frames a swap waits for. The platform knows how.
#include "core/display.h"
#include "core/platform.h"

int SetSwapInterval(int interval)
{
    return vantrel::SetPlatformSwapInterval(interval);
}

void GetDrawableSize(int* width, int* height)
{
    int w = 0;
    int h = 0;
    vantrel::GetPlatformDrawableSize(w, h);
    if (width) {
        *width = w;
    }
    if (height) {
        *height = h;
    }
}
