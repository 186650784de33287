// A program of the web tests' own: it tells on standard output (the
// console) what its hooks see; with "slow" among its arguments it takes
// 150 ms over each frame, with "errors" it tells the error texts SDL makes
// of a few formats, and with "swap2" it sets a swap interval of 2.
#include <vantrel/vantrel.h>

#include <GL/gl.h>
#include <emscripten.h>

#include <cstdio>
#include <cstring>

namespace {

bool slowFrames = false;

// Each is told as "error text: ...".
void TellErrorTexts()
{
    SDL_SetError("%s, %d, %i, %u, %s", "text", -42, 7, 4000000000u, static_cast<char*>(nullptr));
    printf("error text: %s\n", SDL_GetError());
    SDL_SetError("%x %X %o %c %p %%", 255u, 255u, 8u, 'z', static_cast<void*>(nullptr));
    printf("error text: %s\n", SDL_GetError());
    SDL_SetError("%f %.3f %.1f %.0f", 1.5, -3.14159, 1e3, 7.25);
    printf("error text: %s\n", SDL_GetError());
    SDL_SetError("%5d|%-3s|%lld|%lu|%zu|%hhu", 12, "ab", -9000000000LL, 70000ul, sizeof(int), 300);
    printf("error text: %s\n", SDL_GetError());
}

} // namespace

bool PrepareGl()
{
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    return true;
}

bool StartApp()
{
    SDL_EnableUNICODE(1);
    for (int i = 1; i < programArgc; ++i) {
        printf("argument %d: %s\n", i, programArgv[i]);
        slowFrames = slowFrames || std::strcmp(programArgv[i], "slow") == 0;
        if (std::strcmp(programArgv[i], "errors") == 0) {
            TellErrorTexts();
        }
        if (std::strcmp(programArgv[i], "swap2") == 0) {
            printf("swap interval %d\n", SetSwapInterval(2));
        }
    }
    return true;
}

void ResizeViewport(int width, int height)
{
    glViewport(0, 0, width, height);
    printf("viewport %dx%d\n", width, height);
}

void DrawFrame(SDL_Surface* /*surface*/)
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const double end = emscripten_get_now() + (slowFrames ? 150.0 : 0.0);
    while (emscripten_get_now() < end) {
    }
}

void OnEvent(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        printf("key %s %d text %u\n", event.type == SDL_KEYDOWN ? "down" : "up",
               static_cast<int>(event.key.keysym.sym), static_cast<unsigned>(event.key.keysym.unicode));
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        printf("button %s %d at %d,%d\n", event.type == SDL_MOUSEBUTTONDOWN ? "down" : "up",
               event.button.button, event.button.x, event.button.y);
    } else if (event.type == SDL_MOUSEMOTION) {
        printf("motion to %d,%d buttons %u\n", event.motion.x, event.motion.y,
               static_cast<unsigned>(event.motion.state));
    } else if (event.type == SDL_VIDEORESIZE) {
        printf("resize %dx%d\n", event.resize.w, event.resize.h);
    } else if (event.type == SDL_ACTIVEEVENT) {
        printf("active state %d gain %d\n", event.active.state, event.active.gain);
    }
}

void OnMouseDrag(Sint16 xrel, Sint16 yrel)
{
    printf("drag %d,%d\n", xrel, yrel);
}

void StopApp()
{
    printf("stopped\n");
}
