// The tests' own program that says what it does, as real programs do:
// lines on standard output as it starts, resizes, draws and stops, and on
// standard error for the keys it gets; and options of its own, read from
// the command line, refusing any other (as most programs do) with
// "unknown option". The skeleton's checks must hold on it all the same.
#include <vantrel/vantrel.h>

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

unsigned long frames = 0;
unsigned long every = 100; // --every N: a line each N frames, 0 for none

// False, after SDL_SetError, for an option the program does not know.
bool ReadOptions()
{
    for (int i = 1; i < programArgc; ++i) {
        if (strcmp(programArgv[i], "--every") == 0 && i + 1 < programArgc) {
            every = strtoul(programArgv[++i], nullptr, 10);
        } else {
            SDL_SetError("unknown option %s", programArgv[i]);
            return false;
        }
    }
    return true;
}

const char* GlString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? static_cast<const char*>(static_cast<const void*>(text)) : "?";
}

} // namespace

bool PrepareGl()
{
    // Line by line, so that what it says is there as it runs.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    printf("OpenGL %s on %s\n", GlString(GL_VERSION), GlString(GL_RENDERER));
    fprintf(stderr, "chatty: %d arguments\n", programArgc - 1);
    glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    return true;
}

bool StartApp()
{
    if (!ReadOptions()) {
        return false;
    }
    printf("drawing, a line every %lu frames\n", every);
    return true;
}

void ResizeViewport(int width, int height)
{
    printf("viewport %dx%d\n", width, height);
    glViewport(0, 0, width, height);
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT);
    ++frames;
    if (every != 0 && frames % every == 0) {
        printf("frame %lu\n", frames);
    }
}

void OnEvent(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        fprintf(stderr, "chatty: key %s %s\n", event.type == SDL_KEYDOWN ? "down" : "up",
                SDL_GetKeyName(event.key.keysym.sym));
    } else if (event.type == SDL_ACTIVEEVENT) {
        printf("active %d (state %d)\n", event.active.gain, event.active.state);
    }
}

void StopApp()
{
    printf("stopping after %lu frames\n", frames);
    fprintf(stderr, "chatty: bye\n");
}
