// Preloaded into a program under measure: counts the frames it presents
// without changing it. It wraps the swap call each kind of program makes
// (SDL 1.2, SDL2, GLFW, plain GLX) and stamps the moment each swap returns.
//
// Settings, from the environment:
//   BENCH_SWAP_LOG   the report, written at exit
//   BENCH_SKIP       seconds after the first frame before frames count
//   BENCH_WINDOW     seconds during which they count
// Once that window has passed, BENCH_SWAP_LOG.window is created, so that the
// driver knows when to move on.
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

double firstSwap = -1;
long windowFrames = 0;
long totalFrames = 0;
bool windowReported = false;

void Stamp()
{
    static const double skip = Setting("BENCH_SKIP", 0.5);
    static const double window = Setting("BENCH_WINDOW", 3.0);
    const double now = Now();
    ++totalFrames;
    if (firstSwap < 0) {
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
        fprintf(file, "first_swap %.6f\nwindow_frames %ld\nwindow_seconds %.6f\ntotal_frames %ld\n",
                firstSwap, windowFrames, Setting("BENCH_WINDOW", 3.0), totalFrames);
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
struct _XDisplay;

void SDL_GL_SwapBuffers(void)
{
    static const auto next = Next<void (*)()>("SDL_GL_SwapBuffers");
    next();
    Stamp();
}

void SDL_GL_SwapWindow(SDL_Window* window)
{
    static const auto next = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    next(window);
    Stamp();
}

void glfwSwapBuffers(GLFWwindow* window)
{
    static const auto next = Next<void (*)(GLFWwindow*)>("glfwSwapBuffers");
    next(window);
    Stamp();
}

void glXSwapBuffers(_XDisplay* display, unsigned long drawable)
{
    static const auto next = Next<void (*)(_XDisplay*, unsigned long)>("glXSwapBuffers");
    next(display, drawable);
    Stamp();
}

} // extern "C"
