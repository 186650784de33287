// The platform's limit: vantrel's frame (clear colour and depth, then swap)
// straight on Xlib and GLX, with the same visual (RGB 8/8/8, depth 16,
// double-buffered) and no swap interval. Like the SDL programs, it draws
// its first frame only once its window is mapped. While unmapped it blocks
// on the X connection, the least a program can do.
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

volatile sig_atomic_t stopping = 0;

void OnTerminate(int)
{
    stopping = 1;
}

void TurnOffSwapInterval(Display* x, Window window)
{
    const char* extensions = glXQueryExtensionsString(x, DefaultScreen(x));
    if (extensions && strstr(extensions, "GLX_EXT_swap_control")) {
        const auto swapInterval = reinterpret_cast<void (*)(Display*, GLXDrawable, int)>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
        swapInterval(x, window, 0);
    } else if (extensions && strstr(extensions, "GLX_MESA_swap_control")) {
        const auto swapInterval = reinterpret_cast<int (*)(unsigned)>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
        swapInterval(0);
    }
}

} // namespace

int main()
{
    signal(SIGTERM, OnTerminate);
    Display* x = XOpenDisplay(nullptr);
    if (!x) {
        fprintf(stderr, "reference: no X display\n");
        return 1;
    }
    int attributes[] = {GLX_RGBA, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_DEPTH_SIZE, 16, GLX_DOUBLEBUFFER, None};
    XVisualInfo* visual = glXChooseVisual(x, DefaultScreen(x), attributes);
    if (!visual) {
        fprintf(stderr, "reference: no matching GLX visual\n");
        return 1;
    }
    XSetWindowAttributes set = {};
    set.colormap = XCreateColormap(x, RootWindow(x, visual->screen), visual->visual, AllocNone);
    set.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(x, RootWindow(x, visual->screen), 0, 0, 640, 480, 0,
                                        visual->depth, InputOutput, visual->visual,
                                        CWColormap | CWEventMask, &set);
    XStoreName(x, window, "Reference");
    Atom deleteWindow = XInternAtom(x, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(x, window, &deleteWindow, 1);
    XMapWindow(x, window);

    GLXContext context = glXCreateContext(x, visual, nullptr, True);
    glXMakeCurrent(x, window, context);
    TurnOffSwapInterval(x, window);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glViewport(0, 0, 640, 480);

    bool shown = false; // until the MapNotify: a frame before it is one nobody sees
    while (!stopping) {
        while (!stopping && (XPending(x) || !shown)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == UnmapNotify) {
                shown = false;
            } else if (event.type == MapNotify) {
                shown = true;
            } else if (event.type == ConfigureNotify) {
                glViewport(0, 0, event.xconfigure.width, event.xconfigure.height);
            } else if (event.type == ClientMessage &&
                       static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
                stopping = 1;
            }
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glXSwapBuffers(x, window);
    }
    return 0;
}
