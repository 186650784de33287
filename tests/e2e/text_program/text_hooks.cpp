// The tests' own program that takes text: vantrel's picture, with SDL's
// unicode translation on, reporting on standard output every character a
// key-down brings, so that a test sees what a user typing into it gets.
#include <vantrel/vantrel.h>

#include <cstdio>

bool StartApp()
{
    SDL_EnableUNICODE(1);
    return true;
}

void OnEvent(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN && event.key.keysym.unicode != 0) {
        printf("typed U+%04X\n", event.key.keysym.unicode);
        fflush(stdout);
    }
}
