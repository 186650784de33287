// Whether a key-up waits in SDL 1.2's queue, on either library and every
// desktop platform: the queue is looked at, not taken from.
#include "core/platform.h"

#include <array>

namespace vantrel {

bool KeyUpQueued(SDLKey key)
{
    std::array<SDL_Event, 128> queued = {}; // SDL 1.2's queue holds no more
    const int count = SDL_PeepEvents(queued.data(), static_cast<int>(queued.size()),
                                     SDL_PEEKEVENT, SDL_ALLEVENTS);
    const SDL_Event* end = queued.data() + (count > 0 ? count : 0);
    for (const SDL_Event* event = queued.data(); event != end; ++event) {
        if (event->type == SDL_KEYUP && event->key.keysym.sym == key) {
            return true;
        }
    }
    return false;
}

} // namespace vantrel
