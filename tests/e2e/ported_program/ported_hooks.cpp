// The tests' own program, grown as real programs moved onto the skeleton
// grow: it takes its drawing's size from the video surface, looks at SDL's
// error text, steers by relative motion, and, when its command line asks,
// installs an event filter of its own that wants SDL's system events
// (--filter), minimises its window before it starts, as a program that
// restores how it was left might (--start-minimised), or grabs the input
// as it starts (--grab). It reports on standard output what it sees, a
// line each.
#include <vantrel/vantrel.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace {

int filtered = 0;

bool Asked(const char* option)
{
    for (int i = 1; i < programArgc; ++i) {
        if (strcmp(programArgv[i], option) == 0) {
            return true;
        }
    }
    return false;
}

// A line on standard output, at once: the tests read it as the program
// runs.
template <typename... Values>
void Report(const char* format, Values... values)
{
    printf(format, values...);
    putchar('\n');
    fflush(stdout);
}

int SDLCALL CountSystemEvents(const SDL_Event* event)
{
    if (event->type == SDL_SYSWMEVENT) {
        ++filtered;
    }
    return 1;
}

} // namespace

// Minimises the window and waits, a while at most, until SDL says so.
void StartMinimised()
{
    SDL_WM_IconifyWindow();
    for (int wait = 0; wait < 500 && (SDL_GetAppState() & SDL_APPACTIVE); ++wait) {
        SDL_Delay(10);
        SDL_PumpEvents();
    }
}

bool PrepareGl()
{
    Report("PrepareGl: SDL error '%s'", SDL_GetError());
    glClearColor(0.0F, 0.0F, 0.0F, 1.0F);
    if (Asked("--start-minimised")) {
        StartMinimised();
    }
    return true;
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
    const SDL_Surface* video = SDL_GetVideoSurface();
    Report("viewport %dx%d, screen %dx%d, video surface %dx%d", width, height, screen->w,
           screen->h, video->w, video->h);
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT);
}

bool StartApp()
{
    Report("StartApp: SDL error '%s', active %d, mouse %d, input %d", SDL_GetError(), appActive,
           mouseFocus, inputFocus);
    if (Asked("--filter")) {
        SDL_SetEventFilter(CountSystemEvents);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    if (Asked("--grab")) {
        SDL_WM_GrabInput(SDL_GRAB_ON);
    }
    Report("started");
    return true;
}

void OnEvent(const SDL_Event& event)
{
    if (event.type == SDL_MOUSEMOTION) {
        Report("motion to %d,%d by %d,%d", event.motion.x, event.motion.y, event.motion.xrel,
               event.motion.yrel);
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        Report("button %d %s at %d,%d", event.button.button,
               event.type == SDL_MOUSEBUTTONDOWN ? "down" : "up", event.button.x, event.button.y);
    } else if (event.type == SDL_SYSWMEVENT) {
        Report("system event, %d filtered", filtered);
    } else if (event.type == SDL_ACTIVEEVENT) {
        Report("activity: active %d, grab %d", appActive, SDL_WM_GrabInput(SDL_GRAB_QUERY));
    }
}
