// The quit's grace once the program runs: a swap or a driver that will not
// return (a deadlocked llvmpipe under low memory), a display that does not
// answer (a server stopped, or grabbed by another client) or a frame stuck
// in a round trip would keep a quit signal from ever ending the program,
// and SDL's quit from being read: a program still running two seconds after
// the signal is ended by it, wherever it is. The line names why, as far as
// the program can tell.
#include "platform/posix/posix_start_watch.h"
#include "platform/posix/posix_start_parts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vantrel {

namespace {

const long quitGraceMs = 2000;

volatile sig_atomic_t inSwap = 0;
const int probeMs = 200;

struct DisplayConnection {
    volatile sig_atomic_t fd = -1;
    volatile sig_atomic_t x11 = 0;
};
std::array<DisplayConnection, 2> displayConnections;
volatile sig_atomic_t graceSignal = 0;
std::atomic<long> graceDeadlineMs{-1}; // on the monotonic clock; -1: none
static_assert(std::atomic<long>::is_always_lock_free, "shared with the timer's handler");

void StartGrace()
{
    graceDeadlineMs = NowMs() + quitGraceMs;
    ArmTimer(quitGraceMs, 0);
}

// A new connection to the X server behind `fd` gets no answer to its
// setup (any answer, a refusal too, tells a server at work).
bool XServerSilent(int fd)
{
    sockaddr_storage server = {};
    socklen_t length = sizeof server;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    auto* address = reinterpret_cast<sockaddr*>(&server);
    if (getpeername(fd, address, &length) != 0) {
        return false;
    }
    const int probe = socket(server.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return false;
    }
    pollfd ready = {probe, POLLOUT, 0};
    const bool connected = connect(probe, address, length) == 0 ||
                           (errno == EINPROGRESS && poll(&ready, 1, probeMs) == 1);
    // Little-endian, protocol 11.0, no authorisation.
    const std::array<unsigned char, 12> setup = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ready = {probe, POLLIN, 0};
    const bool silent = !connected || write(probe, setup.data(), setup.size()) != 12 ||
                        poll(&ready, 1, probeMs) != 1;
    close(probe);
    return silent;
}

// The display does not answer: a server stopped or grabbed by another
// client reads nothing from its other clients, and answers no new one,
// where a driver's own deadlock leaves the connection drained and the
// server at work.
bool DisplayUnanswering()
{
    for (const DisplayConnection& connection : displayConnections) {
        int unread = 0;
        if (connection.fd >= 0 && ((ioctl(connection.fd, SIOCOUTQ, &unread) == 0 && unread > 0) ||
                                   (connection.x11 && XServerSilent(connection.fd)))) {
            return true;
        }
    }
    return false;
}

const char* WhyStillRunning()
{
    if (DisplayUnanswering()) {
        return "vantrel: the display did not answer after the quit signal\n";
    }
    if (inSwap) {
        return "vantrel: a swap did not return after the quit signal\n";
    }
    return "vantrel: the program did not end after the quit signal\n";
}

} // namespace

void BoundQuit(int signal)
{
    graceSignal = signal;
    StartGrace();
}

void LookAtQuit()
{
    const long deadline = graceDeadlineMs;
    if (deadline < 0) {
        return;
    }
    const long left = deadline - NowMs();
    if (left > 0) {
        ArmTimer(left, 0); // an expiry the grace's own arming made stale
        return;
    }
    Say(STDERR_FILENO, WhyStillRunning());
    EndBySignal(graceSignal);
}

void QuitTakenByTheLoop()
{
    graceDeadlineMs = -1;
}

void BoundSdlTeardown()
{
    if (QuitSignalled()) {
        StartGrace();
    }
}

void EndSdlTeardownBound()
{
    graceDeadlineMs = -1;
}

void WatchDisplayConnection(int fd, bool x11)
{
    auto* const free = std::find_if(
        displayConnections.begin(), displayConnections.end(),
        [fd](const DisplayConnection& watched) { return watched.fd < 0 || watched.fd == fd; });
    if (free != displayConnections.end()) {
        free->x11 = x11 ? 1 : 0;
        free->fd = fd;
    }
}

void SwapBegins()
{
    inSwap = 1;
}

void SwapEnds()
{
    inSwap = 0;
}

} // namespace vantrel
