// What the parts of the start's watch share among themselves; the rest of
// the Linux platform reaches them through posix_start_watch.h alone. Those
// marked so are called from signal handlers, and are async-signal-safe.
#pragma once

#include <csignal>

namespace vantrel {

// platform/posix/posix_start_watch.cpp: the stage, and the one timer.
enum Stage { startingSdl, openingWindow, running };
// Signal-safe: how far the start has come.
Stage StartStage();
// Signal-safe: SIGALRM after `firstMs`, then every `everyMs`; (0, 0) stops it.
void ArmTimer(long firstMs, long everyMs);
// Every signal the watch handles but the crashes: each of its handlers
// blocks them all, so that none runs inside another.
sigset_t WatchedSignals();
// Signal-safe: the monotonic clock, in milliseconds.
long NowMs();

// platform/posix/posix_quit_signals.cpp: SIGINT, SIGTERM, SIGHUP, SIGQUIT.
// Takes each one that was not ignored as the program started.
void WatchQuitSignals();
// Puts SIGINT and SIGTERM back to their default, until SDL puts in its own.
void LeaveQuitSignalsToDefault();
// Takes the handlers SDL put in under the watch's own, to pass them on.
void TakeInSdlAnswers();
// Puts SIGINT and SIGTERM back to their default where SDL has no handler
// for them, and SIGHUP and SIGQUIT back as they were.
void DropUnansweredQuitSignals();
// Signal-safe: ends the process by `signal`, as its default would.
[[noreturn]] void EndBySignal(int signal);

// platform/posix/posix_children.cpp: what the start left running.
// Signal-safe: writes `text` to `fd`, whatever becomes of it.
void Say(int fd, const char* text);
// The processes the program has now (its hooks' own, and those it was
// started with): never ended by the start's end.
void SpareChildrenNow();
// Signal-safe: ends every process the start launched, and theirs.
void EndDescendants();
// Signal-safe: `line` on `fd`, the start's processes ended, and status 1.
[[noreturn]] void EndStart(int fd, const char* line);

// platform/posix/posix_start_bound.cpp: the bound on a silent display.
// Reads VANTREL_DISPLAY_TIMEOUT, and arms the timer for the bound.
void ArmBound();
// Signal-safe: ends the start once past its bound and no longer working.
void LookAtBound();
// The time to the deadline, negative once past; LONG_MAX without a bound.
long MsToDeadline();

// platform/posix/posix_crash_guard.cpp: the crashes of the window's start.
// Takes the crash of `signal` (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT).
void TakeCrashOf(int signal);
// Takes them all.
void TakeCrashes();
// Gives each taken one back to the handler it had.
void GiveBackCrashes();

// platform/x11/x11_start_errors.cpp: the X error handler of the start.
// Puts it in, keeping Xlib's to pass on to.
void TakeStartXErrors();

// platform/wayland/wayland_start_check.cpp: the compositor during the start.
// Where SDL is to start on Wayland, looks at the compositor from the timer.
void CheckCompositorDuringStart();
// Signal-safe: true once the timer goes off every so often for that look.
bool ChecksCompositor();
// Signal-safe: ends the start if the compositor is gone, waiting `waitMs`.
void EndStartIfCompositorLost(int waitMs);
// Closes the program's own connection to the compositor, where it has one.
void EndCompositorCheck();

// platform/posix/posix_swap_watchdog.cpp: the quit's grace, once the program runs.
// Signal-safe: `signal` came; the program must end within the grace.
void BoundQuit(int signal);
// Signal-safe: ends the process by the quit signal once past the grace.
void LookAtQuit();

} // namespace vantrel
