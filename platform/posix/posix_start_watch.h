// The start, watched. Until the window is open the program is inside SDL,
// Xlib and libdbus, which can wait for ever on a display that does not
// answer: there Ctrl+C and SIGTERM end it at once (by the signal), with
// whatever it started, and a display silent past a bound ends it with its
// start-up line and status 1. Once it runs, SDL's own answer to the quit
// signals holds, except that a frame that never returns cannot keep them
// from ending the program.
#pragma once

namespace vantrel {

// The start watched from its beginning, before anything reaches the
// display: the quit signals and the bound.
void WatchStart();

// Once SDL's environment is settled: an X error before the window is open
// ends the program with its start-up line, and on Wayland a compositor lost
// during the start ends it as one lost later.
void WatchStartDisplay();

// SDL's video started (StartVideoSubsystem) with SDL's answer to SIGINT and
// SIGTERM taken in under the watch's own; answers as SDL_InitSubSystem.
int StartSdlVideoWatched(bool takesText);

// From here on the start fails as the window's: "Unable to open screen
// surface: ", and a crash of the libraries, which leaves no window to be
// had, ends the program with that line too.
void WatchWindowOpening();

// The window is open: the bound and the start's own ends are over.
void EndStartWatch();

// Around each swap. A quit signal during a swap that has not returned two
// seconds later ends the process by that signal.
void SwapBegins();
void SwapEnds();

// True once SIGINT or SIGTERM came after the window opened. SDL makes the
// same SDL_QUIT of them as of a close, and a program that takes the close
// is still ended by them.
bool QuitSignalled();

} // namespace vantrel
