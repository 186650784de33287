// A grown scene: a red triangle in OpenGL 1.1 immediate mode, turned by the
// mouse, with a vertex buffer through GLEW where the driver has one.
#include "scene_state.h"

#include <vantrel/vantrel.h>

float triangleTurn = 0.0f;
GLuint vertexBuffer = 0;
int framesDrawn = 0;
bool wireframe = false;
long eventsSeen = 0;

bool PrepareGl()
{
    glClearColor(0.0f, 0.0f, 0.2f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (GLEW_VERSION_1_5) {
        const GLfloat corners[] = {0.0f, 0.8f, -0.7f, -0.6f, 0.7f, -0.6f};
        glGenBuffers(1, &vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, &corners[0], GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    return glGetError() == GL_NO_ERROR;
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, wireframe ? GL_LINE : GL_FILL);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A slow spin of its own, on top of the turn the mouse gives.
    glRotatef(triangleTurn + 0.05f * static_cast<float>(framesDrawn % 7200), 0.0f, 0.0f, 1.0f);
    glBegin(GL_TRIANGLES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex2f(0.0f, 0.8f);
    glVertex2f(-0.7f, -0.6f);
    glVertex2f(0.7f, -0.6f);
    glEnd();
    ++framesDrawn;
}

// Sets a projection that keeps the triangle's proportions.
void FollowWindowSize(int width, int height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = height > 0 ? static_cast<double>(width) / height : 1.0;
    glOrtho(-aspect, aspect, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
    // Through GLEW: PrepareGl has run, and with it glewInit.
    if (vertexBuffer) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    FollowWindowSize(width, height);
}
