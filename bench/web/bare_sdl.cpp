// A bare SDL 1.2 program on the web, linked with the skeleton's own flags:
// its OpenGL window cleared to black on every animation frame, and nothing
// else. What vantrel's pages weigh is compared with what this one does.
#include <SDL.h>
#include <SDL_opengl.h>
#include <emscripten.h>

static void Frame()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
}

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(640, 480, 32, SDL_OPENGL | SDL_RESIZABLE)) {
        return 1;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
