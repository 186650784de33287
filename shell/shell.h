// Application shell: the skeleton's entry, event loop and default hooks.
#pragma once

#include <vantrel/vantrel.h>

namespace vantrel {

// Before anything opens a descriptor: closed standard streams opened onto
// /dev/null, and a broken pipe made harmless to write to.
void SecureStandardStreams();

// Runs until an SDL_QUIT event is handled, then returns.
void RunEventLoop();

} // namespace vantrel
