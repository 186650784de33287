/* A program that defines some of the optional hooks, in C: the skeleton's
   library gives the rest, and none of its defaults may come with one of
   these. */
#include <vantrel/vantrel.h>

static int starts = 0;

int ConfigureProgram(int argc, char** argv, VantrelSettings* settings)
{
    (void)argc;
    (void)argv;
    settings->width = 320;
    return VANTREL_RUN;
}

bool StartApp(void)
{
    return ++starts == 1;
}

void OnEvent(const SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_q) {
        RequestQuit();
    }
}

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
