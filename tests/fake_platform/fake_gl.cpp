// GLEW and the OpenGL 1.1 entry points the program uses.
#include "fake_platform.h"

#include <GL/glew.h>

#include <cstdio>

extern "C" {

GLenum GLEWAPIENTRY glewInit(void)
{
    fake::Record("glewInit");
    // Any scripted value other than 0 makes start-up fail for the program.
    return fake::CurrentScript().glewInitResult;
}

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    char text[96];
    // %g keeps the text short: 0.5 and 1 appear as 0.5 and 1, not 0.500000 and 1.000000.
    snprintf(text, sizeof text, "glClearColor(%g, %g, %g, %g)", red, green, blue, alpha);
    fake::Record(text);
}

void GLAPIENTRY glClear(GLbitfield mask)
{
    char text[32];
    // In hex, so GL_COLOR_BUFFER_BIT alone reads glClear(0x4000).
    snprintf(text, sizeof text, "glClear(0x%x)", mask);
    fake::Record(text);
}

void GLAPIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    char text[64];
    snprintf(text, sizeof text, "glViewport(%d, %d, %d, %d)", x, y, width, height);
    fake::Record(text);
}

} // extern "C"
