// The least an SDL 1.2 program does for vantrel's first frame and frame:
// the same surface (RGB 8/8/8, depth 16, double-buffered, no swap
// interval, 640x480 and resizable), then clear colour and depth and swap.
// Its own main, as vantrel's: SDLmain would send standard output to a file.
#include <SDL.h>
#include <SDL_opengl.h>
#undef main

#include <cstdio>

int main(int, char**)
{
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        printf("Unable to open SDL: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0);
    SDL_WM_SetCaption("SDL 1.2 bare", "SDL 1.2 bare");
    if (!SDL_SetVideoMode(640, 480, 0, SDL_HWSURFACE | SDL_OPENGL | SDL_RESIZABLE)) {
        printf("Unable to open screen surface: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    bool stopping = false;
    while (!stopping) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            stopping = stopping || event.type == SDL_QUIT;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapBuffers();
    }
    SDL_Quit();
    return 0;
}
