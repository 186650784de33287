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
        // The text a key-down makes, once the program turned SDL's
        // translation on; the printable ASCII is enough here.
        const Uint16 text = down ? event.key.keysym.unicode : 0;
        fprintf(stderr, "key %s %s", down ? "down" : "up", SDL_GetKeyName(event.key.keysym.sym));
        if (text >= 0x20 && text < 0x7f) {
            fprintf(stderr, " text %c", static_cast<char>(text));
        }
        fprintf(stderr, "\n");
    }
    if (down && event.key.keysym.sym == SDLK_q) {
        RequestQuit();
    }
}
