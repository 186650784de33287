// A peer a user might pick instead: the same loop on SDL2, drawing while
// the queue is empty and waiting for events while minimised.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>

int main(int, char**)
{
    // SDL also installs its own SIGTERM handler here and turns the signal into an SDL_QUIT event,
    // which is how the loop below ends without a handler in this program.
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        fprintf(stderr, "SDL2 peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("SDL2 peer", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 640, 480,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window || !SDL_GL_CreateContext(window)) {
        fprintf(stderr, "SDL2 peer: %s\n", SDL_GetError());
        return 1;
    }
    // Turns off waiting for the vertical retrace, which could otherwise cap the frame rate.
    SDL_GL_SetSwapInterval(0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glViewport(0, 0, 640, 480);

    bool minimised = false;
    for (;;) {
        SDL_Event event;
        // Waiting blocks while minimised, so no frames are drawn and little CPU is used; polling
        // returns 0 on an empty queue and falls through to the drawing.
        if (minimised ? SDL_WaitEvent(&event) : SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                break;
            }
            if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    minimised = true;
                } else if (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                           event.window.event == SDL_WINDOWEVENT_SHOWN) {
                    minimised = false;
                } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The window is resizable, so the viewport has to follow the size carried in
                    // the event.
                    glViewport(0, 0, event.window.data1, event.window.data2);
                }
            }
            // Goes back for the next event, so a frame is drawn once the queue is empty and not
            // after each event.
            continue;
        }
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
    SDL_Quit();
    return 0;
}
