// The tests' own program that takes text: vantrel, with SDL's unicode
// translation on, reporting on standard output every character a key-down
// brings, so that a test sees what a user typing into it would get.
#include "shell/shell.h"

#include <SDL.h>

#include <cstdio>

namespace {

// Sees each event as SDL queues it, and lets it through.
int ReportTyped(const SDL_Event* event)
{
    if (event->type == SDL_KEYDOWN && event->key.keysym.unicode != 0) {
        printf("typed U+%04X\n", event->key.keysym.unicode);
        fflush(stdout);
    }
    return 1;
}

} // namespace

bool StartApp()
{
    SDL_EnableUNICODE(1);
    SDL_SetEventFilter(ReportTyped);
    appActive = true;
    mouseFocus = true;
    inputFocus = true;
    return true;
}

void StopApp()
{
}
