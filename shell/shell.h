// Application shell: the skeleton's entry, event loop and default hooks.
#pragma once

#include <vantrel/vantrel.h>

namespace vantrel {

// Runs until an SDL_QUIT event is handled, then returns.
void RunEventLoop();

// Where the program takes the close, notes SIGINT and SIGTERM before SDL's
// handlers queue their quit, so that the loop still ends on it. Runs once
// SDL has started, and before anything the program sees a window for.
void WatchQuitSignals();
// True once such a signal came.
bool QuitSignalled();

} // namespace vantrel
