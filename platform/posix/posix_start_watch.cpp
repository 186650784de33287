// The start, watched: how far it has come, and the one timer that its
// bound, its look at the Wayland compositor and, once it runs, the quit's
// grace share (setitimer has one ITIMER_REAL a process).
#include "platform/posix/posix_start_watch.h"
#include "platform/posix/posix_start_parts.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <initializer_list>
#include <sys/time.h>

namespace vantrel {

namespace {

volatile sig_atomic_t stage = startingSdl;
// Held by the look under way, on whichever thread took the timer's signal:
// a second expiry taken by another thread meanwhile skips its look, and the
// start's end waits for the look before it stops the timer, so that no look
// arms it again after that.
std::atomic_flag looking = ATOMIC_FLAG_INIT;

void LookAtStart()
{
    if (looking.test_and_set()) {
        return;
    }
    // Once running, nothing of the start's may arm the timer again.
    if (stage != running) {
        EndStartIfCompositorLost(0);
        LookAtBound();
    }
    looking.clear();
}

// The look asks about descriptors that are closed or no sockets, and the
// code the timer interrupted may read errno next: libdecor's cairo plugin
// reads posix_fallocate's answer from errno right after it unblocks SIGALRM,
// and took the look's EBADF for a failed buffer (under load on weston, the
// window then had no frame and showed nothing).
void OnAlarm(int /*signal*/)
{
    const int interrupted = errno;
    if (stage == running) {
        LookAtQuit();
    } else {
        LookAtStart();
    }
    errno = interrupted;
}

} // namespace

Stage StartStage()
{
    return static_cast<Stage>(stage);
}

long NowMs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

sigset_t WatchedSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM}) {
        sigaddset(&signals, signal);
    }
    return signals;
}

void ArmTimer(long firstMs, long everyMs)
{
    itimerval timer = {};
    timer.it_value.tv_sec = firstMs / 1000;
    timer.it_value.tv_usec = (firstMs % 1000) * 1000;
    timer.it_interval.tv_sec = everyMs / 1000;
    timer.it_interval.tv_usec = (everyMs % 1000) * 1000;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void WatchStart()
{
    SpareChildrenNow();
    WatchQuitSignals();
    struct sigaction alarm = {};
    alarm.sa_handler = OnAlarm;
    alarm.sa_flags = SA_RESTART;
    alarm.sa_mask = WatchedSignals();
    sigaction(SIGALRM, &alarm, nullptr);
    ArmBound();
}

void WatchWindowOpening()
{
    stage = openingWindow;
    TakeCrashes();
}

void EndStartWatch()
{
    stage = running;
    while (looking.test_and_set()) {
        // A look on another thread, which ends soon and arms nothing more.
    }
    ArmTimer(0, 0);
    looking.clear();
    GiveBackCrashes();
    EndCompositorCheck();
    DropUnansweredQuitSignals();
}

} // namespace vantrel
