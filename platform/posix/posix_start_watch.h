// The start, watched. Until the window is open the program is inside SDL,
// Xlib and libdbus, which can wait for ever on a display that does not
// answer: there Ctrl+C, Ctrl+\, SIGTERM and SIGHUP end it at once (by the
// signal), with whatever the start launched, and a display silent past a
// bound ends it with its start-up line and status 1. Once it runs, SDL's
// own answer to SIGINT and SIGTERM holds, except that a program that does
// not end soon after one (a frame that never returns, a display that does
// not answer) is ended by it, and a second one ends it at once.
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

// Around each swap, for the line of a program ended after a quit signal.
void SwapBegins();
void SwapEnds();

// A connection to the display once the window is open (X or Wayland; two at
// most), for the line of a program ended after a quit signal: a display that
// does not read what the program sent is told from a swap that does not
// return.
void WatchDisplayConnection(int fd, bool x11);

// The classic library's handler for SIGINT and SIGTERM pushes its SDL_QUIT
// under the lock of SDL's event queue, from inside the signal: where the
// signal interrupts the main thread as it takes or gives back that lock
// (SDL_PollEvent, SDL_PeepEvents), the program hangs in the handler. Called
// before SDL's video starts, the watch only notes such a signal, and the
// loop pushes the quit itself once TakeQuitToPush answers true (once for
// each signal that SDL's handler would have answered).
void LeaveSdlQuitToTheLoop();
bool TakeQuitToPush();

// True once SIGINT or SIGTERM came after the window opened. SDL makes the
// same SDL_QUIT of them as of a close, and a program that takes the close
// is still ended by them.
bool QuitSignalled();
// How many quit signals have come so far: a sleep that blocks them only
// around its wait looks whether one came before it.
int QuitSignalsTaken();

// A quit signal ends the program that has not ended two seconds after it.
// The loop took the quit: the program's own stop is its own
// (QuitTakenByTheLoop); SDL's teardown at exit is bounded again
// (BoundSdlTeardown, registered to run before SDL_Quit; EndSdlTeardownBound
// after it).
void QuitTakenByTheLoop();
void BoundSdlTeardown();
void EndSdlTeardownBound();

} // namespace vantrel
