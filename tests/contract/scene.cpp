// A program that leans on the whole hook contract: a ResizeViewport that
// uses what glewInit loaded and PrepareGl made, and the window settings it
// declared, which it reports on standard error as the driver gave them when
// its first argument is --report.
#include "report.h"

#include <vantrel/vantrel.h>

#include <GL/glew.h>

#include <cstdio>
#include <cstring>

bool reporting = false;

namespace {

GLuint buffer = 0;

int Attribute(SDL_GLattr attribute)
{
    int value = -1;
    SDL_GL_GetAttribute(attribute, &value);
    return value;
}

} // namespace

bool PrepareGl()
{
    glClearColor(0.0f, 0.5f, 0.5f, 1.0f);
    glGenBuffers(1, &buffer);
    return buffer != 0;
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ResizeViewport(int width, int height)
{
    // An entry point GLEW loads: a null pointer until glewInit has run.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glViewport(0, 0, width, height);
}

bool StartApp()
{
    reporting = programArgc > 1 && strcmp(programArgv[1], "--report") == 0;
    if (!reporting) {
        return true;
    }
    SDL_EnableUNICODE(1);
    fprintf(stderr, "depth %d, samples %d, swap interval %d, stereo %d\n",
            Attribute(SDL_GL_DEPTH_SIZE), Attribute(SDL_GL_MULTISAMPLESAMPLES),
            Attribute(SDL_GL_SWAP_CONTROL), Attribute(SDL_GL_STEREO));
    fprintf(stderr, "%d arguments:", programArgc);
    for (int i = 1; i < programArgc; ++i) {
        fprintf(stderr, " [%s]", programArgv[i]);
    }
    fprintf(stderr, "\n");
    return true;
}
