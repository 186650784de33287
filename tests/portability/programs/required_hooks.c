/* The smallest program: the three hooks every program defines, in C. */
#include <vantrel/vantrel.h>

bool PrepareGl(void)
{
    return true;
}

void DrawFrame(SDL_Surface* surface)
{
    (void)surface;
}

void ResizeViewport(int width, int height)
{
    (void)width;
    (void)height;
}
