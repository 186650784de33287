// Preloaded into a program under measure: counts the frames it presents
// without changing it. It wraps the swap call each kind of program makes
// (SDL 1.2, SDL2, GLFW, plain GLX) and stamps the moment each swap returns.
// The first frame is the first one presented in a mapped window: until the
// current drawable is viewable, each swap asks the X server whether it is
// (one round trip on the program's own connection; none afterwards).
//
// It also stamps the phases of the start up to the first frame, from the
// calls each kind of program makes: main entered (libraries loaded and
// initialised); the toolkit started (SDL_Init, SDL_InitSubSystem,
// glfwInit or XOpenDisplay returned, the last of them before a window is
// begun); the window and its GL context made (SDL_SetVideoMode,
// SDL_GL_CreateContext, glfwCreateWindow or glXMakeCurrent returned, the
// last before the first swap); and the time glewInit took.
//
// Settings, from the environment:
//   BENCH_SWAP_LOG   the report, written at exit
//   BENCH_SKIP       seconds after the first frame before frames count
//   BENCH_WINDOW     seconds during which they count
//   BENCH_SLICE      the frames are also counted in slices of the clock of
//                    this many seconds (0.1), reported as slice_N, the
//                    slice from N times its length on: two programs run at
//                    once can be compared slice by slice
// Once that window has passed, BENCH_SWAP_LOG.window is created, so that the
// driver knows when to move on.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
double mainEntered = -1;
double toolkitStarted = -1; // the last toolkit start to return before a window is begun
double windowMade = -1;     // the last window or context made before the first swap
double glewSeconds = 0;
bool windowBegun = false;
long windowFrames = 0;
long totalFrames = 0;
// The counted window's frames by slice of the clock, from firstSlice on.
const int sliceCount = 1024;
long sliceFrames[sliceCount] = {};
long firstSlice = -1;
long slicesUsed = 0;
bool windowReported = false;
using SwapBuffers = void (*)(Display*, GLXDrawable);
SwapBuffers swapFromLibrary = nullptr; // libGL's, where a lookup was answered with ours
// A Windows program under wine (bench/windows/wine-seat sets it).
const bool underWine = getenv("BENCH_UNDER_WINE") != nullptr;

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

double SliceSeconds()
{
    static const double slice = Setting("BENCH_SLICE", 0.1);
    return slice > 0 ? slice : 0.1;
}

void CountInSlice(double now)
{
    const long slice = static_cast<long>(now / SliceSeconds());
    if (firstSlice < 0) {
        firstSlice = slice;
    }
    if (slice - firstSlice < sliceCount) {
        ++sliceFrames[slice - firstSlice];
        slicesUsed = slice - firstSlice + 1;
    }
}

void Report();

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
        CountInSlice(now);
    } else if (now >= firstSwap + skip + window && !windowReported) {
        windowReported = true;
        Report(); // now as well as at exit: under wine, SIGTERM ends a program without exit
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
                "total_frames %ld\nmain_entered %.6f\ntoolkit_started %.6f\nwindow_made %.6f\n"
                "glew_seconds %.6f\n",
                firstSwap, firstAnySwap, windowFrames, Setting("BENCH_WINDOW", 3.0), totalFrames,
                mainEntered, toolkitStarted, windowMade, glewSeconds);
        for (long i = 0; i < slicesUsed; ++i) {
            fprintf(file, "slice_%ld %ld\n", firstSlice + i, sliceFrames[i]);
        }
        fclose(file);
    }
}

template <typename Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// What each kind of call says about the phase the program is in.
void ToolkitStarted()
{
    if (!windowBegun) {
        toolkitStarted = Now();
    }
}

void WindowBegun()
{
    windowBegun = true;
}

void WindowMade()
{
    if (firstAnySwap < 0) {
        windowMade = Now();
    }
}

using Main = int (*)(int, char**, char**);
Main programMain = nullptr;

int StampedMain(int argc, char** argv, char** env)
{
    mainEntered = Now();
    return programMain(argc, argv, env);
}

} // namespace

extern "C" {

struct SDL_Surface;
struct SDL_Window;
struct GLFWwindow;

// The C library's start calls the program's main: through StampedMain.
int __libc_start_main(Main main, int argc, char** argv, void (*init)(), void (*fini)(),
                      void (*rtldFini)(), void* stackEnd)
{
    using Start = int (*)(Main, int, char**, void (*)(), void (*)(), void (*)(), void*);
    static const auto next = Next<Start>("__libc_start_main");
    programMain = main;
    return next(StampedMain, argc, argv, init, fini, rtldFini, stackEnd);
}

// SDL 1.2 and SDL2 alike.
int SDL_Init(unsigned flags)
{
    static const auto next = Next<int (*)(unsigned)>("SDL_Init");
    const int result = next(flags);
    ToolkitStarted();
    return result;
}

int SDL_InitSubSystem(unsigned flags)
{
    static const auto next = Next<int (*)(unsigned)>("SDL_InitSubSystem");
    const int result = next(flags);
    ToolkitStarted();
    return result;
}

int glfwInit(void)
{
    static const auto next = Next<int (*)()>("glfwInit");
    const int result = next();
    ToolkitStarted();
    return result;
}

Display* XOpenDisplay(const char* name)
{
    static const auto next = Next<Display* (*)(const char*)>("XOpenDisplay");
    Display* display = next(name);
    ToolkitStarted();
    return display;
}

int SDL_GL_LoadLibrary(const char* path)
{
    static const auto next = Next<int (*)(const char*)>("SDL_GL_LoadLibrary");
    WindowBegun();
    return next(path);
}

SDL_Surface* SDL_SetVideoMode(int width, int height, int depth, unsigned flags)
{
    static const auto next = Next<SDL_Surface* (*)(int, int, int, unsigned)>("SDL_SetVideoMode");
    WindowBegun();
    SDL_Surface* surface = next(width, height, depth, flags);
    WindowMade();
    return surface;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, unsigned flags)
{
    static const auto next =
        Next<SDL_Window* (*)(const char*, int, int, int, int, unsigned)>("SDL_CreateWindow");
    WindowBegun();
    return next(title, x, y, w, h, flags);
}

void* SDL_GL_CreateContext(SDL_Window* window)
{
    static const auto next = Next<void* (*)(SDL_Window*)>("SDL_GL_CreateContext");
    void* context = next(window);
    WindowMade();
    return context;
}

GLFWwindow* glfwCreateWindow(int width, int height, const char* title, void* monitor, void* share)
{
    static const auto next =
        Next<GLFWwindow* (*)(int, int, const char*, void*, void*)>("glfwCreateWindow");
    WindowBegun();
    GLFWwindow* window = next(width, height, title, monitor, share);
    WindowMade();
    return window;
}

XVisualInfo* glXChooseVisual(Display* display, int screen, int* attributes)
{
    static const auto next = Next<XVisualInfo* (*)(Display*, int, int*)>("glXChooseVisual");
    WindowBegun();
    return next(display, screen, attributes);
}

Bool glXMakeCurrent(Display* display, GLXDrawable drawable, GLXContext context)
{
    static const auto next = Next<Bool (*)(Display*, GLXDrawable, GLXContext)>("glXMakeCurrent");
    const Bool made = next(display, drawable, context);
    WindowMade();
    return made;
}

unsigned glewInit(void)
{
    static const auto next = Next<unsigned (*)()>("glewInit");
    const double started = Now();
    const unsigned result = next();
    if (firstAnySwap < 0) {
        glewSeconds += Now() - started;
    }
    return result;
}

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
    const auto swap = swapFromLibrary ? swapFromLibrary : next;
    swap(display, drawable);
    Stamp(display, drawable);
}

using GetProcAddress = void (*(*)(const GLubyte*))();
GetProcAddress getProcAddressFromLibrary = nullptr;

// Wine's X11 driver takes glXSwapBuffers from libGL's glXGetProcAddressARB,
// itself looked up on its own handle on libGL (dlsym, not a link), so the
// swaps of a Windows program under wine reach libGL past the wrapper above
// unless both lookups are answered with ours. Answered under wine alone
// (BENCH_UNDER_WINE): a Linux toolkit's swap is stamped already, and its
// lookups are left exactly as they were.
static void (*AnswerGetProcAddress(const GLubyte* name))()
{
    const auto found = getProcAddressFromLibrary(name);
    if (found && strcmp(reinterpret_cast<const char*>(name), "glXSwapBuffers") == 0) {
        swapFromLibrary = reinterpret_cast<SwapBuffers>(found);
        return reinterpret_cast<void (*)()>(&glXSwapBuffers);
    }
    return found;
}

void* dlsym(void* handle, const char* name) noexcept
{
    static const auto next =
        reinterpret_cast<void* (*)(void*, const char*)>(dlvsym(RTLD_NEXT, "dlsym", "GLIBC_2.2.5"));
    void* found = next(handle, name);
    if (!underWine || !found || handle == RTLD_NEXT || handle == RTLD_DEFAULT) {
        return found;
    }
    if (strcmp(name, "glXSwapBuffers") == 0) {
        swapFromLibrary = reinterpret_cast<SwapBuffers>(found);
        return reinterpret_cast<void*>(&glXSwapBuffers);
    }
    if (strcmp(name, "glXGetProcAddressARB") == 0) {
        getProcAddressFromLibrary = reinterpret_cast<GetProcAddress>(found);
        return reinterpret_cast<void*>(&AnswerGetProcAddress);
    }
    return found;
}

} // extern "C"
