// The OpenGL scene hooks: everything the program draws lives here.
#include <vantrel/vantrel.h>

#include <GL/glew.h>

bool PrepareGl()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
}
