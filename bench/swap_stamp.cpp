// Preloaded into a program under measure: counts the frames it presents
// without changing it. It wraps the swap call each kind of program makes
// (SDL 1.2, SDL2, GLFW, plain GLX) and stamps the moment each swap returns.
// The first frame is the first one presented in a mapped window: until the
// current drawable is viewable, each swap asks the X server whether it is
// (one round trip on the program's own connection; none afterwards).
//
// Settings, from the environment:
//   BENCH_SWAP_LOG   the report, written at exit
//   BENCH_SKIP       seconds after the first frame before frames count
//   BENCH_WINDOW     seconds during which they count
// Once that window has passed, BENCH_SWAP_LOG.window is created, so that the
// driver knows when to move on.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Setting(const char* name, double fallback)
{
    const char* value = getenv(name);
    return value ? atof(value) : fallback;
}

double firstSwap = -1;    // the first in a mapped window
double firstAnySwap = -1; // mapped or not
long windowFrames = 0;
long totalFrames = 0;
bool windowReported = false;

// The library, already loaded into the program, that holds `name`; SDL
// and GLFW load libGL and libX11 for themselves, out of the global scope.
void* Loaded(const char* library, const char* name)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    return symbol ? symbol : dlsym(RTLD_DEFAULT, name);
}

using GetDisplay = Display* (*)();
using GetDrawable = GLXDrawable (*)();

Display* CurrentDisplay()
{
    static const auto get =
        reinterpret_cast<GetDisplay>(Loaded("libGL.so.1", "glXGetCurrentDisplay"));
    return get ? get() : nullptr;
}

// The drawable of the current GL context: SDL's, an X window.
Window CurrentDrawable()
{
    static const auto get =
        reinterpret_cast<GetDrawable>(Loaded("libGL.so.1", "glXGetCurrentDrawable"));
    return get ? get() : 0;
}

// Whether the window is viewable: mapped, and all its ancestors too. True
// when that cannot be learnt.
bool Viewable(Display* display, Window window)
{
    using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
    static const auto getAttributes =
        reinterpret_cast<GetAttributes>(Loaded("libX11.so.6", "XGetWindowAttributes"));
    XWindowAttributes attributes;
    if (!getAttributes || !display || !window || !getAttributes(display, window, &attributes)) {
        return true;
    }
    return attributes.map_state == IsViewable;
}

void Stamp(Display* display, Window drawable)
{
    static const double skip = Setting("BENCH_SKIP", 0.5);
    static const double window = Setting("BENCH_WINDOW", 3.0);
    const double now = Now();
    ++totalFrames;
    if (firstAnySwap < 0) {
        firstAnySwap = now;
    }
    if (firstSwap < 0) {
        if (!Viewable(display, drawable)) {
            return;
        }
        firstSwap = now;
    }
    if (now >= firstSwap + skip && now < firstSwap + skip + window) {
        ++windowFrames;
    } else if (now >= firstSwap + skip + window && !windowReported) {
        windowReported = true;
        if (const char* log = getenv("BENCH_SWAP_LOG")) {
            char marker[4096];
            snprintf(marker, sizeof marker, "%s.window", log);
            if (FILE* file = fopen(marker, "w")) {
                fclose(file);
            }
        }
    }
}

__attribute__((destructor)) void Report()
{
    const char* log = getenv("BENCH_SWAP_LOG");
    if (!log) {
        return;
    }
    if (FILE* file = fopen(log, "w")) {
        fprintf(file,
                "first_swap %.6f\nfirst_any_swap %.6f\nwindow_frames %ld\nwindow_seconds %.6f\n"
                "total_frames %ld\n",
                firstSwap, firstAnySwap, windowFrames, Setting("BENCH_WINDOW", 3.0), totalFrames);
        fclose(file);
    }
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

struct SDL_Window;
struct GLFWwindow;

void SDL_GL_SwapBuffers(void)
{
    static const auto next = Next<void (*)()>("SDL_GL_SwapBuffers");
    next();
    Stamp(CurrentDisplay(), CurrentDrawable());
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static const auto next = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    next(window);
    Stamp(CurrentDisplay(), CurrentDrawable());
}

void glfwSwapBuffers(GLFWwindow* window)
{
    static const auto next = Next<void (*)(GLFWwindow*)>("glfwSwapBuffers");
    // GLFW draws into a GLX window, whose id is not the X window's.
    static const auto x11Window = Next<Window (*)(GLFWwindow*)>("glfwGetX11Window");
    next(window);
    Stamp(CurrentDisplay(), x11Window ? x11Window(window) : 0);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    static const auto next = Next<void (*)(Display*, GLXDrawable)>("glXSwapBuffers");
    next(display, drawable);
    Stamp(display, drawable);
}

} // extern "C"
