// The program's own keys through the event hook: Q asks to quit, and every
// key down and up is reported on standard error when asked for.
#include "report.h"

#include <vantrel/vantrel.h>

#include <cstdio>

void OnEvent(const SDL_Event& event)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
        return;
    }
    const bool down = event.type == SDL_KEYDOWN;
    if (reporting) {
        fprintf(stderr, "key %s %s\n", down ? "down" : "up", SDL_GetKeyName(event.key.keysym.sym));
    }
    if (down && event.key.keysym.sym == SDLK_q) {
        RequestQuit();
    }
}
