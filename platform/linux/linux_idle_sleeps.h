// The sleeps on one window system's connection that the wait for an event
// chooses from, and what they share.
#pragma once

#include <csignal>

namespace vantrel {

// Each sleeps in the kernel on its connection until SDL's queue holds an
// event, and returns true; false at once where SDL does not reach the
// display through that window system.
bool SleepOnX11Connection();
bool SleepOnWaylandConnection();

// Whether SDL's queue holds an event, the quit of a signal the watch only
// noted pushed onto it first; an error counts as one, and the caller's
// SDL_WaitEvent then answers for it.
bool EventQueued();

// SIGINT and SIGTERM, which SDL answers with SDL_QUIT. A sleep keeps them
// blocked while it looks at the queue and lets them through only inside
// ppoll, so that one arriving just before the sleep still ends it.
sigset_t QuitSignals();

} // namespace vantrel
