// A program of the tests' own that declares size limits and a shape, and
// changes them as it runs: with S its window is square from then on, with
// F it is free of limits and shape, and with B it asks for limits no size
// meets; it says on standard output what each call answered.
#include <vantrel/vantrel.h>

#include <GL/glew.h>

#include <cstdio>

bool PrepareGl()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT);
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
}

namespace {

void Report(const char* call, bool answer)
{
    printf("%s: %s%s\n", call, answer ? "true" : "false, ", answer ? "" : SDL_GetError());
    fflush(stdout);
}

} // namespace

void OnEvent(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN) {
        return;
    }
    switch (event.key.keysym.sym) {
    case SDLK_s:
        Report("square", SetWindowSizeLimits(300, 300, 0, 0) && SetWindowAspectRatio(1, 1));
        break;
    case SDLK_f:
        Report("free", SetWindowAspectRatio(0, 0) && SetWindowSizeLimits(0, 0, 0, 0));
        break;
    case SDLK_b:
        Report("minimum over maximum", SetWindowSizeLimits(500, 0, 400, 0));
        break;
    default:
        break;
    }
}
