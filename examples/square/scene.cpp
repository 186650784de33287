// An amber square on a dark blue ground, in OpenGL 1.1 alone. The
// projection keeps one unit as many pixels across as up, so the square
// stays square, centred and half as tall as the window's shorter side,
// whatever the window's shape.
#include "square.h"

#include <vantrel/vantrel.h>

#include <GL/glew.h>

float squareTurn = 0.0f;

bool PrepareGl()
{
    glClearColor(0.05f, 0.10f, 0.30f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    return true;
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(squareTurn, 0.0f, 0.0f, 1.0f);
    glColor3f(1.0f, 0.6f, 0.1f);
    glBegin(GL_QUADS);
    glVertex2f(-0.5f, -0.5f);
    glVertex2f(0.5f, -0.5f);
    glVertex2f(0.5f, 0.5f);
    glVertex2f(-0.5f, 0.5f);
    glEnd();
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
    // The shorter side spans -1 to 1; a window can be made zero pixels high.
    const double across = width > 0 ? width : 1;
    const double up = height > 0 ? height : 1;
    const double x = across >= up ? across / up : 1.0;
    const double y = across >= up ? 1.0 : up / across;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-x, x, -y, y, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}
