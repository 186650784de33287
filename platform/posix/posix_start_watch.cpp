// The start, watched: how far it has come, and the one timer that its
// bound, its look at the Wayland compositor and, once it runs, the swap
// watchdog share (setitimer has one ITIMER_REAL a process).
#include "platform/posix/posix_start_watch.h"
#include "platform/posix/posix_start_parts.h"

#include <cerrno>
#include <csignal>
#include <sys/time.h>

namespace vantrel {

namespace {

volatile sig_atomic_t stage = startingSdl;

void LookAtStart()
{
    if (stage == running) {
        LookAtSwap();
        return;
    }
    EndStartIfCompositorLost(0);
    LookAtBound();
}

// The look asks about descriptors that are closed or no sockets, and the
// code the timer interrupted may read errno next: libdecor's cairo plugin
// reads posix_fallocate's answer from errno right after it unblocks SIGALRM,
// and took the look's EBADF for a failed buffer (under load on weston, the
// window then had no frame and showed nothing).
void OnAlarm(int /*signal*/)
{
    const int interrupted = errno;
    LookAtStart();
    errno = interrupted;
}

} // namespace

Stage StartStage()
{
    return static_cast<Stage>(stage);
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
    WatchQuitSignals();
    struct sigaction alarm = {};
    alarm.sa_handler = OnAlarm;
    alarm.sa_flags = SA_RESTART;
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
    ArmTimer(0, 0);
    stage = running;
    GiveBackCrashes();
    EndCompositorCheck();
    DropUnansweredQuitSignals();
}

} // namespace vantrel
