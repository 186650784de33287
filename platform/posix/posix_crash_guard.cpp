// The crashes of the libraries while the window opens: there the window
// cannot be had, and the program ends with its start-up line for it instead
// of a core dump. On Wayland a crash from the display's start is looked at
// for a lost compositor first.
#include "platform/posix/posix_start_parts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace vantrel {

namespace {

const int crashLossWaitMs = 5000;

// The signals of a crash, and each one's handler before the watch took it:
// SIGSEGV on Wayland from the display's start, all of them while the window
// opens.
struct Crash {
    int number = 0;
    const char* line = ""; // the window's start-up line for it
    bool taken = false;
    struct sigaction before = {};
};
std::array<Crash, 5> crashes = {
    Crash{SIGSEGV, "Unable to open screen surface: the libraries crashed (SIGSEGV)\n"},
    Crash{SIGBUS, "Unable to open screen surface: the libraries crashed (SIGBUS)\n"},
    Crash{SIGILL, "Unable to open screen surface: the libraries crashed (SIGILL)\n"},
    Crash{SIGFPE, "Unable to open screen surface: the libraries crashed (SIGFPE)\n"},
    Crash{SIGABRT, "Unable to open screen surface: the libraries crashed (SIGABRT)\n"}};
// Taken by the first thread whose crash the watch looks into. SDL2's and
// libdecor's threads fault on the lost connection as SDL's does, at once:
// a second look at the program's own connection, from another thread,
// could answer otherwise and let the crash happen after the first had
// told the loss.
// Cleared again when the look hands the crash back, so that a later one is
// looked into too.
std::atomic_flag crashLookedInto = ATOMIC_FLAG_INIT;

// A crash from a stack overflow has no stack left to run its handler on: the
// main thread gets one of its own, where it has none (the sanitizers give
// it theirs).
alignas(16) std::array<char, 256UL * 1024> crashStack = {};
bool crashStackOurs = false;

void GiveMainThreadACrashStack()
{
    stack_t current = {};
    if (crashStackOurs || sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) {
        return;
    }
    stack_t ours = {};
    ours.ss_sp = crashStack.data();
    ours.ss_size = crashStack.size();
    crashStackOurs = sigaltstack(&ours, nullptr) == 0;
}

void TakeBackCrashStack()
{
    stack_t none = {};
    none.ss_flags = SS_DISABLE;
    if (crashStackOurs && sigaltstack(&none, nullptr) == 0) {
        crashStackOurs = false;
    }
}

// The crash signals and the watch's other signals: none runs inside the
// crash's handler.
sigset_t CrashMask()
{
    sigset_t mask = WatchedSignals();
    for (const Crash& crash : crashes) {
        sigaddset(&mask, crash.number);
    }
    return mask;
}

Crash* CrashOf(int signal)
{
    Crash* const first = crashes.data();
    Crash* const last = first + crashes.size();
    Crash* const found =
        std::find_if(first, last, [signal](const Crash& crash) { return crash.number == signal; });
    return found == last ? nullptr : found;
}

void GiveBackCrash(Crash& crash)
{
    if (crash.taken) {
        sigaction(crash.number, &crash.before, nullptr);
        crash.taken = false;
    }
}

// SDL2 crashes in its video start when the compositor goes under it: its
// roundtrip fails, and the cleanup of what it had made (libdecor's cairo
// plugin destroying proxies it never had) dereferences null. Only there,
// and only when the program's own connection to the compositor says it is
// gone, is the crash taken for the loss. A compositor closes its clients'
// connections one by one as it ends: SDL2's may go first, so the
// program's own is given time to follow. Weston on a loaded machine took
// more than a second for it (4 crashes in some 270 starts ended under
// load, with one second to wait); it is given five. A compositor that
// still answers a new client is not ending, and the crash is the
// libraries' own at once.
//
// While the window opens, any crash is the libraries' (Mesa's software
// driver crashes there when a memory limit leaves it short) and the window
// cannot be had: the program ends with its start-up line for it. Before
// then, any other crash is put back to the handler it had and happens
// again as it would have.
void OnStartCrash(int signal)
{
    if (crashLookedInto.test_and_set()) {
        // The first one's answer ends the process, or hands the crash back
        // to happen again as it would have.
        for (;;) {
            pause();
        }
    }
    const int interrupted = errno;
    if (StartStage() != running) {
        EndStartIfCompositorLost(crashLossWaitMs);
    }
    Crash* crash = CrashOf(signal);
    if (StartStage() == openingWindow && crash) {
        EndStart(STDOUT_FILENO, crash->line);
    }
    if (crash) {
        GiveBackCrash(*crash);
    }
    errno = interrupted;
    crashLookedInto.clear();
}

void TakeCrash(Crash& crash)
{
    if (crash.taken) {
        return;
    }
    GiveMainThreadACrashStack();
    struct sigaction ours = {};
    ours.sa_handler = OnStartCrash;
    ours.sa_flags = SA_ONSTACK;
    ours.sa_mask = CrashMask();
    sigaction(crash.number, &ours, &crash.before);
    crash.taken = true;
}

} // namespace

void TakeCrashOf(int signal)
{
    TakeCrash(*CrashOf(signal));
}

void TakeCrashes()
{
    for (Crash& crash : crashes) {
        TakeCrash(crash);
    }
}

void GiveBackCrashes()
{
    for (Crash& crash : crashes) {
        GiveBackCrash(crash);
    }
    TakeBackCrashStack();
}

} // namespace vantrel
