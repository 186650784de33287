// Application shell: the skeleton's entry, event loop and default hooks.
#pragma once

#include <vantrel/vantrel.h>

namespace vantrel {

// Runs until an SDL_QUIT event is handled, then returns.
void RunEventLoop();

} // namespace vantrel
