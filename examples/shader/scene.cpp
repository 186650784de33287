// A triangle blended from red, green and blue, drawn from a vertex buffer
// by a GLSL program: OpenGL 2.0 through GLEW. Its shape keeps its
// proportions whatever the window's shape.
#include "shader.h"

#include <vantrel/vantrel.h>

#include <cstddef>

GLuint triangleBuffer = 0;
GLuint triangleProgram = 0;

namespace {

struct Vertex {
    GLfloat x, y;
    GLfloat red, green, blue;
};

// Red at the top, green at the bottom left, blue at the bottom right.
const Vertex triangle[] = {
    {0.0f, 0.8f, 1.0f, 0.0f, 0.0f},
    {-0.7f, -0.6f, 0.0f, 1.0f, 0.0f},
    {0.7f, -0.6f, 0.0f, 0.0f, 1.0f},
};

GLint turnUniform = -1;
GLint zoomUniform = -1;
GLint aspectUniform = -1;
// Squeezes the longer side, so that a unit is as many pixels either way.
GLfloat aspectX = 1.0f;
GLfloat aspectY = 1.0f;

// GL takes a buffer offset in place of a pointer.
const void* Offset(size_t bytes)
{
    return reinterpret_cast<const void*>(bytes); // NOLINT(*-reinterpret-cast, *-int-to-ptr)
}

} // namespace

bool PrepareGl()
{
    // glewInit ran before this hook: its flags say what the driver offers.
    if (!GLEW_VERSION_2_0) {
        const GLubyte* version = glGetString(GL_VERSION);
        SDL_SetError("vertex buffers and GLSL need OpenGL 2.0, and this driver offers OpenGL %s",
                     version ? static_cast<const char*>(static_cast<const void*>(version))
                             : "of no known version");
        return false;
    }
    triangleProgram = BuildTriangleProgram();
    if (!triangleProgram) {
        return false;
    }
    turnUniform = glGetUniformLocation(triangleProgram, "turn");
    zoomUniform = glGetUniformLocation(triangleProgram, "zoom");
    aspectUniform = glGetUniformLocation(triangleProgram, "aspect");

    glGenBuffers(1, &triangleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, triangleBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, &triangle[0], GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, red)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glUseProgram(triangleProgram);

    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    return true;
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUniform1f(turnUniform, viewTurn);
    glUniform1f(zoomUniform, viewZoom);
    glUniform2f(aspectUniform, aspectX, aspectY);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
    // A window can be made zero pixels high.
    const GLfloat across = width > 0 ? static_cast<GLfloat>(width) : 1.0f;
    const GLfloat up = height > 0 ? static_cast<GLfloat>(height) : 1.0f;
    aspectX = across >= up ? up / across : 1.0f;
    aspectY = across >= up ? 1.0f : across / up;
}

void FreeGlObjects()
{
    glUseProgram(0);
    glDeleteBuffers(1, &triangleBuffer);
    glDeleteProgram(triangleProgram);
    triangleBuffer = 0;
    triangleProgram = 0;
}
