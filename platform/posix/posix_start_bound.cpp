// The bound on a silent display (VANTREL_DISPLAY_TIMEOUT): a start that
// waits past it on a display that does not answer ends with its start-up
// line and status 1. Looked at from the timer's handler, one look at a
// time (posix_start_watch.cpp); what the look keeps is lock-free atomics,
// read by the main thread too.
#include "platform/posix/posix_start_parts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace vantrel {

namespace {

const double defaultBoundSeconds = 10;
// Once the bound has passed, the start is looked at for a moment: one that
// read anything then, or used this share of it on the CPU, is answered or
// working (a loaded X server, Mesa and LLVM setting up), not waiting on a
// silent display, and is given the bound again, this many times at most.
const long lookMs = 1000;
const long workedShare = 100;
const int workedBoundsMost = 6;

std::atomic<long> deadlineMs{-1}; // on the monotonic clock; -1: no bound
std::atomic<long> boundMs{-1};
std::atomic<long> cpuAtLookUs{-1}; // -1: not looking
std::atomic<long> readAtLook{-1};
std::atomic<long> lookRead{0}; // what the look's own read of /proc added
std::atomic<int> workedBounds{0};
static_assert(std::atomic<long>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the timer's handler shares these with the main thread");
std::array<char, 128> sdlBoundLine = {};     // while SDL starts
std::array<char, 128> surfaceBoundLine = {}; // while the window opens

long CpuUs()
{
    timespec used = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<long>(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

void SetDeadline(long afterMs)
{
    deadlineMs = NowMs() + afterMs;
    if (!ChecksCompositor()) {
        ArmTimer(afterMs, 0);
    }
}

// What the process has read so far, from files and sockets alike (-1 when
// unknown), and in `own` what this read of it took.
long BytesRead(long& own)
{
    const int fd = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    std::array<char, 512> text = {};
    const ssize_t got = read(fd, text.data(), text.size() - 1);
    close(fd);
    own = got > 0 ? got : 0;
    const char* const prefix = "rchar: "; // the first line
    const size_t prefixLength = strlen(prefix);
    if (got <= 0 || strncmp(text.data(), prefix, prefixLength) != 0) {
        return -1;
    }
    long bytes = 0;
    for (const char* digit = text.data() + prefixLength; *digit >= '0' && *digit <= '9';
         ++digit) {
        bytes = bytes * 10 + (*digit - '0');
    }
    return bytes;
}

// At the deadline: false once the start is found asleep through the look.
// A display that does not answer leaves it in a read, an open or a wait
// for dbus-launch, reading nothing and using next to nothing.
bool StartStillWorking()
{
    const long cpu = CpuUs();
    if (cpuAtLookUs < 0) {
        cpuAtLookUs = cpu;
        long own = 0;
        readAtLook = BytesRead(own);
        lookRead = own;
        SetDeadline(lookMs);
        return true;
    }
    long unused = 0;
    const long readNow = BytesRead(unused);
    const long readBefore = readAtLook;
    const bool answered = readBefore >= 0 && readNow >= 0 && readNow - readBefore > lookRead;
    const bool worked = answered || cpu - cpuAtLookUs >= lookMs * 1000 / workedShare;
    cpuAtLookUs = -1;
    if (!worked || workedBounds >= workedBoundsMost) {
        return false;
    }
    workedBounds.fetch_add(1);
    SetDeadline(boundMs);
    return true;
}

double BoundSeconds()
{
    const char* setting = getenv("VANTREL_DISPLAY_TIMEOUT");
    if (!setting || !*setting) {
        return defaultBoundSeconds;
    }
    char* end = nullptr;
    const double seconds = strtod(setting, &end);
    if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 1e6) {
        return defaultBoundSeconds;
    }
    return seconds; // 0: no bound
}

} // namespace

void ArmBound()
{
    const double seconds = BoundSeconds();
    const char* const format = "%s: no answer from the display within %g s (VANTREL_DISPLAY_TIMEOUT)\n";
    snprintf(sdlBoundLine.data(), sdlBoundLine.size(), format, "Unable to open SDL", seconds);
    snprintf(surfaceBoundLine.data(), surfaceBoundLine.size(), format,
             "Unable to open screen surface", seconds);
    if (seconds > 0) {
        // Any bound above 0 is one, however small: a millisecond at least.
        boundMs = std::max(1L, std::lround(seconds * 1000));
        deadlineMs = NowMs() + boundMs;
        ArmTimer(boundMs, 0);
    }
}

void LookAtBound()
{
    if (deadlineMs >= 0 && NowMs() >= deadlineMs && !StartStillWorking()) {
        EndStart(STDOUT_FILENO, StartStage() == openingWindow ? surfaceBoundLine.data()
                                                              : sdlBoundLine.data());
    }
}

long MsToDeadline()
{
    return deadlineMs < 0 ? LONG_MAX : deadlineMs - NowMs();
}

} // namespace vantrel
