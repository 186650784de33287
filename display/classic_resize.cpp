#include "display/classic_resize.h"

#include <algorithm>
#include <vector>

namespace vantrel {

namespace {

// The most events the classic library's queue holds.
const int queueRoom = 128;

} // namespace

// Setting the mode makes the classic library start the keyboard afresh: it
// queues a key-up for every key held, then copies the keys the server has
// down at that moment into its snapshot, without events. A key pressed just
// before, whose press is still on its way, would then look as if it were
// already down, and its press would be dropped, Escape's included. So the
// keyboard the program has been told of is put back afterwards and the
// made-up key-ups are taken out of the queue; the keys' own events, still
// to come, then tell the rest.
SDL_Surface* SetModeKeepingTheKeyboard(int width, int height, int depth, Uint32 flags)
{
    int keyCount = 0;
    Uint8* keys = SDL_GetKeyState(&keyCount);
    const std::vector<Uint8> told(keys, keys + (keys ? keyCount : 0));
    const SDLMod modifiers = SDL_GetModState();
    std::vector<SDL_Event> queued(queueRoom);
    const int queuedBefore =
        SDL_PeepEvents(queued.data(), queueRoom, SDL_PEEKEVENT, SDL_ALLEVENTS);

    SDL_Surface* surface = SDL_SetVideoMode(width, height, depth, flags);

    std::copy(told.begin(), told.end(), keys);
    SDL_SetModState(modifiers);
    if (queuedBefore < 0) {
        return surface;
    }
    // Taken out and put back in order: what was queued before, and what
    // setting the mode queued, less its key-ups.
    const int queuedNow = SDL_PeepEvents(queued.data(), queueRoom, SDL_GETEVENT, SDL_ALLEVENTS);
    queued.resize(std::max(queuedNow, 0));
    int position = 0;
    for (SDL_Event& event : queued) {
        if (position++ < queuedBefore || event.type != SDL_KEYUP) {
            SDL_PushEvent(&event);
        }
    }
    return surface;
}

} // namespace vantrel
