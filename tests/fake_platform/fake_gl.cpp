// GLEW, the OpenGL 1.1 entry points and the Xlib call the program uses.
#include "fake_platform.h"

#include <GL/glew.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

fake::IoErrorHandler ioErrorHandler = nullptr;

} // namespace

fake::IoErrorHandler fake::InstalledIoErrorHandler()
{
    return ioErrorHandler;
}

extern "C" {

XIOErrorHandler XSetIOErrorHandler(XIOErrorHandler handler)
{
    fake::Record(handler ? "XSetIOErrorHandler(handler)" : "XSetIOErrorHandler(NULL)");
    const XIOErrorHandler previous = ioErrorHandler;
    ioErrorHandler = handler;
    return previous;
}

GLenum GLEWAPIENTRY glewInit(void)
{
    fake::Record("glewInit");
    return fake::CurrentScript().glewInitResult;
}

void GLAPIENTRY glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha)
{
    char text[96];
    snprintf(text, sizeof text, "glClearColor(%g, %g, %g, %g)", red, green, blue, alpha);
    fake::Record(text);
}

void GLAPIENTRY glClear(GLbitfield mask)
{
    char text[32];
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
