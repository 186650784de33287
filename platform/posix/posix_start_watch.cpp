// The start, watched: its signals, its bound, and the processes it starts.
// Everything a signal handler here touches is async-signal-safe: flags,
// write, kill, sigaction, and /proc read with open and read.
#include "platform/posix/posix_start_watch.h"

#include "platform/linux/linux.h"
#include "core/platform.h"
#include "platform/wayland/wayland_connection.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

namespace vantrel {

namespace {

enum Stage { startingSdl, openingWindow, running };

// A quit signal, and how it stood before the watch took it.
struct QuitSignal {
    int number = 0;
    bool watched = false;          // not ignored when the program started
    bool sdlAnswered = false;      // SDL has a handler of its own for it
    struct sigaction sdlAnswer = {};
};
const double defaultBoundSeconds = 10;
const long compositorCheckMs = 200; // how often a start on Wayland looks at its own connection
const long swapGraceMs = 2000;
const int crashLossWaitMs = 5000;
// Once the bound has passed, the start is looked at for a moment: one that
// read anything then, or used this share of it on the CPU, is answered or
// working (a loaded X server, Mesa and LLVM setting up), not waiting on a
// silent display, and is given the bound again, this many times at most.
const long lookMs = 1000;
const long workedShare = 100;
const int workedBoundsMost = 6;
const Uint32 sdl2Events = 0x4000; // SDL2's SDL_INIT_EVENTS

volatile sig_atomic_t stage = startingSdl;
long deadlineMs = -1; // on the monotonic clock; -1: no bound
long boundMs = -1;
long cpuAtLookUs = -1; // -1: not looking
long readAtLook = -1;
long lookRead = 0; // what the look's own read of /proc added
int workedBounds = 0;
bool checksCompositor = false; // the timer goes off every compositorCheckMs
std::array<QuitSignal, 2> quitSignals = {QuitSignal{SIGINT}, QuitSignal{SIGTERM}};
std::array<char, 128> sdlBoundLine = {};     // while SDL starts
std::array<char, 128> surfaceBoundLine = {}; // while the window opens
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
std::atomic_flag crashLookedInto = ATOMIC_FLAG_INIT;
XErrorHandler passOnXError = nullptr;
volatile sig_atomic_t inSwap = 0;
volatile sig_atomic_t swapSerial = 0;
volatile sig_atomic_t stuckSerial = -1;
volatile sig_atomic_t stuckSignal = 0;
volatile sig_atomic_t quitSignalled = 0; // the last since the window opened, or 0

long NowMs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

long CpuUs()
{
    timespec used = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<long>(used.tv_sec) * 1000000 + used.tv_nsec / 1000;
}

void ArmTimer(long firstMs, long everyMs);

void SetDeadline(long afterMs)
{
    deadlineMs = NowMs() + afterMs;
    if (!checksCompositor) {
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
        readAtLook = BytesRead(lookRead);
        SetDeadline(lookMs);
        return true;
    }
    long unused = 0;
    const long readNow = BytesRead(unused);
    const bool answered = readAtLook >= 0 && readNow >= 0 && readNow - readAtLook > lookRead;
    const bool worked = answered || cpu - cpuAtLookUs >= lookMs * 1000 / workedShare;
    cpuAtLookUs = -1;
    if (!worked || workedBounds >= workedBoundsMost) {
        return false;
    }
    ++workedBounds;
    SetDeadline(boundMs);
    return true;
}

void Say(int fd, const char* text)
{
    ssize_t written = write(fd, text, strlen(text));
    (void)written; // nothing to be done about a closed stream
}

char* AppendText(char* at, const char* text)
{
    while (*text != '\0') {
        *at++ = *text++;
    }
    *at = '\0';
    return at;
}

char* AppendNumber(char* at, long number)
{
    std::array<char, 24> digits = {};
    char* digit = digits.data() + digits.size() - 1; // ends in the terminator
    do {
        *--digit = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0);
    return AppendText(at, digit);
}

// The /proc file of `pid`'s children into `pids`; how many it held.
int ChildrenOf(pid_t pid, std::array<pid_t, 256>& pids)
{
    std::array<char, 64> path = {};
    char* at = AppendNumber(AppendText(path.data(), "/proc/"), pid);
    AppendText(AppendNumber(AppendText(at, "/task/"), pid), "/children");
    const int fd = open(path.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    std::array<char, 2048> text = {};
    if (read(fd, text.data(), text.size() - 1) < 0) {
        text[0] = '\0';
    }
    close(fd);
    int count = 0;
    pid_t child = 0;
    pid_t* out = pids.data();
    for (const char c : text) { // what read left is zeros: separators
        if (c >= '0' && c <= '9') {
            child = child * 10 + (c - '0');
        } else if (child > 0 && count < static_cast<int>(pids.size())) {
            out[count++] = child;
            child = 0;
        }
    }
    return count;
}

// Stopped first, so that it starts nothing more while its own are found.
// The depth is bounded, and the walk allocates nothing: a handler's own.
void EndTree(pid_t pid, int depth) // NOLINT(misc-no-recursion)
{
    kill(pid, SIGSTOP);
    std::array<pid_t, 256> children = {};
    const int count = depth < 8 ? ChildrenOf(pid, children) : 0;
    const pid_t* child = children.data();
    for (int i = 0; i < count; ++i) {
        EndTree(child[i], depth + 1);
    }
    kill(pid, SIGKILL);
}

// What the start left running: libdbus's dbus-launch, waiting on the same
// silent display, would otherwise outlive the program for as long as the
// display stays silent, and whatever it forked with it.
void EndDescendants()
{
    std::array<pid_t, 256> children = {};
    const int count = ChildrenOf(getpid(), children);
    const pid_t* child = children.data();
    for (int i = 0; i < count; ++i) {
        EndTree(child[i], 1);
    }
}

[[noreturn]] void EndStart(int fd, const char* line)
{
    Say(fd, line);
    EndDescendants();
    _exit(1);
}

[[noreturn]] void EndBySignal(int signal)
{
    struct sigaction plain = {};
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    kill(getpid(), signal);
    _exit(1); // not reached: the signal ends the process as it is sent
}

QuitSignal& Quit(int number)
{
    return number == SIGINT ? quitSignals.front() : quitSignals.back();
}

void OnQuitSignal(int signal, siginfo_t* info, void* context);

void AnswerQuitSignal(int signal)
{
    struct sigaction ours = {};
    ours.sa_sigaction = OnQuitSignal;
    ours.sa_flags = SA_SIGINFO;
    sigaction(signal, &ours, nullptr);
}

// SDL's handler posts a quit for the loop; SDL's handlers put themselves
// back with signal() as they run, so the watch's own goes back after.
void PassToSdl(int signal, siginfo_t* info, void* context)
{
    const QuitSignal& quit = Quit(signal);
    if (!quit.sdlAnswered) {
        return;
    }
    const struct sigaction& sdl = quit.sdlAnswer;
    if (sdl.sa_flags & SA_SIGINFO) {
        sdl.sa_sigaction(signal, info, context);
    } else {
        sdl.sa_handler(signal);
    }
    AnswerQuitSignal(signal);
}

// The swap now under way has swapGraceMs to return, once a quit signal
// has come.
void BoundSwap()
{
    if (stuckSerial == swapSerial) {
        return;
    }
    stuckSerial = swapSerial;
    stuckSignal = quitSignalled;
    itimerval grace = {};
    grace.it_value.tv_sec = swapGraceMs / 1000;
    grace.it_value.tv_usec = (swapGraceMs % 1000) * 1000;
    setitimer(ITIMER_REAL, &grace, nullptr);
}

void OnQuitSignal(int signal, siginfo_t* info, void* context)
{
    if (stage != running) {
        EndDescendants();
        EndBySignal(signal);
    }
    // As the timer's handler does (OnAlarm): the code interrupted may read
    // errno next, and SDL's handler may set it.
    const int interrupted = errno;
    quitSignalled = signal;
    PassToSdl(signal, info, context);
    if (inSwap) {
        BoundSwap();
    }
    errno = interrupted;
}

void LookAtStart()
{
    if (stage == running) {
        // Still inside the swap the quit signal found: a swap or a driver
        // that will not return (a deadlocked llvmpipe under low memory).
        if (inSwap && stuckSerial == swapSerial) {
            Say(STDERR_FILENO, "vantrel: a swap did not return after the quit signal\n");
            EndBySignal(stuckSignal);
        }
        return;
    }
    if (CompositorViewLost(0)) {
        EndStart(STDERR_FILENO, "vantrel: lost the connection to the Wayland compositor\n");
    }
    if (deadlineMs >= 0 && NowMs() >= deadlineMs && !StartStillWorking()) {
        EndStart(STDOUT_FILENO,
                 stage == openingWindow ? surfaceBoundLine.data() : sdlBoundLine.data());
    }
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
// load, with one second to wait); it is given five.
//
// While the window opens, any crash is the libraries' (Mesa's software
// driver crashes there when a memory limit leaves it short) and the window
// cannot be had: the program ends with its start-up line for it. Before
// then, any other crash is put back to the handler it had and happens
// again as it would have.
void OnStartCrash(int signal)
{
    if (crashLookedInto.test_and_set()) {
        // The first one's answer ends the process, either way.
        for (;;) {
            pause();
        }
    }
    if (stage != running && CompositorViewLost(crashLossWaitMs)) {
        EndStart(STDERR_FILENO, "vantrel: lost the connection to the Wayland compositor\n");
    }
    Crash* crash = CrashOf(signal);
    if (stage == openingWindow && crash) {
        EndStart(STDOUT_FILENO, crash->line);
    }
    if (crash) {
        GiveBackCrash(*crash);
    }
}

void TakeCrash(Crash& crash)
{
    if (crash.taken) {
        return;
    }
    struct sigaction ours = {};
    ours.sa_handler = OnStartCrash;
    sigaction(crash.number, &ours, &crash.before);
    crash.taken = true;
}

int OnStartXError(Display* display, XErrorEvent* error)
{
    if (stage == running) {
        return passOnXError ? passOnXError(display, error) : 0;
    }
    std::array<char, 256> text = {};
    XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
    printf("%s: the X server refused a request: %s\n",
           stage == openingWindow ? "Unable to open screen surface" : "Unable to open SDL",
           text.data());
    fflush(stdout);
    EndDescendants();
    if (passOnXError) {
        passOnXError(display, error); // Xlib's own text on standard error, and the end
    }
    _exit(1);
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

void ArmTimer(long firstMs, long everyMs)
{
    itimerval timer = {};
    timer.it_value.tv_sec = firstMs / 1000;
    timer.it_value.tv_usec = (firstMs % 1000) * 1000;
    timer.it_interval.tv_sec = everyMs / 1000;
    timer.it_interval.tv_usec = (everyMs % 1000) * 1000;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void ArmBound()
{
    const double seconds = BoundSeconds();
    const char* const format = "%s: no answer from the display within %g s (VANTREL_DISPLAY_TIMEOUT)\n";
    snprintf(sdlBoundLine.data(), sdlBoundLine.size(), format, "Unable to open SDL", seconds);
    snprintf(surfaceBoundLine.data(), surfaceBoundLine.size(), format,
             "Unable to open screen surface", seconds);
    struct sigaction alarm = {};
    alarm.sa_handler = OnAlarm;
    alarm.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &alarm, nullptr);
    if (seconds > 0) {
        boundMs = std::lround(seconds * 1000);
        deadlineMs = NowMs() + boundMs;
        ArmTimer(boundMs, 0);
    }
}

// Once SDL has put in its handler for a quit signal: the watch's own over
// it, SDL's kept to pass the signal on to once the window is open.
void TakeInSdlAnswers()
{
    for (QuitSignal& quit : quitSignals) {
        struct sigaction current = {};
        sigaction(quit.number, nullptr, &current);
        const bool sdls = !(current.sa_flags & SA_SIGINFO) ? current.sa_handler != SIG_DFL &&
                                                                 current.sa_handler != SIG_IGN
                                                           : current.sa_sigaction != OnQuitSignal;
        if (quit.watched && !quit.sdlAnswered && sdls) {
            quit.sdlAnswer = current;
            quit.sdlAnswered = true;
            AnswerQuitSignal(quit.number);
        }
    }
}

} // namespace

void WatchStart()
{
    for (QuitSignal& quit : quitSignals) {
        struct sigaction current = {};
        sigaction(quit.number, nullptr, &current);
        // Ignored from the start (a background job of a shell without job
        // control): it stays so.
        quit.watched = (current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_IGN;
        if (quit.watched) {
            AnswerQuitSignal(quit.number);
        }
    }
    ArmBound();
}

void WatchStartDisplay()
{
    passOnXError = XSetErrorHandler(OnStartXError);
    if (!HoldCompositorView()) {
        return;
    }
    TakeCrash(*CrashOf(SIGSEGV));
    // SDL2 may also spin for ever waiting for the compositor's first answer
    // after a loss: the connection is looked at while it does.
    const long firstMs = deadlineMs < 0 ? compositorCheckMs
                                        : std::min(compositorCheckMs, deadlineMs - NowMs());
    checksCompositor = true;
    ArmTimer(std::max(firstMs, 1L), compositorCheckMs);
}

int StartSdlVideoWatched(bool takesText)
{
    // SDL answers SIGINT and SIGTERM only where nobody else does, and puts
    // its handlers in as its events start: SDL2 at once, the classic library
    // at the end of its video start. Until then the signals end the program
    // by their default, which the classic library, starting no process,
    // needs no more than. SDL2 (and libdbus through it) has started already.
    for (const QuitSignal& quit : quitSignals) {
        if (quit.watched) {
            signal(quit.number, SIG_DFL);
        }
    }
    if (!LinkedToClassicSdl()) {
        if (void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
            auto* init = reinterpret_cast<int (*)(Uint32)>(dlsym(sdl2, "SDL_InitSubSystem"));
            if (init) {
                init(sdl2Events);
            }
            dlclose(sdl2);
        }
    }
    TakeInSdlAnswers();
    const int result = StartVideoSubsystem(takesText);
    TakeInSdlAnswers();
    return result;
}

void WatchWindowOpening()
{
    stage = openingWindow;
    for (Crash& crash : crashes) {
        TakeCrash(crash);
    }
}

void EndStartWatch()
{
    ArmTimer(0, 0);
    stage = running;
    for (Crash& crash : crashes) {
        GiveBackCrash(crash);
    }
    if (HoldsCompositorView()) {
        DropCompositorView();
    }
    // Where SDL put in no handler of its own, the signal is as it was.
    for (const QuitSignal& quit : quitSignals) {
        if (quit.watched && !quit.sdlAnswered) {
            signal(quit.number, SIG_DFL);
        }
    }
}

bool QuitSignalled()
{
    return quitSignalled != 0;
}

void SwapBegins()
{
    swapSerial = swapSerial + 1;
    inSwap = 1;
    // A signal taken while the frame was drawn is read only after the
    // swap: bounded all the same.
    if (quitSignalled != 0) {
        BoundSwap();
    }
}

void SwapEnds()
{
    inSwap = 0;
}

} // namespace vantrel
