// Starts that cannot finish: a display that accepts and never answers, an
// XAUTHORITY that blocks whoever opens it, too little memory for the
// window, and a frame that never returns. Each ends with one line and
// status 1, or by the user's signal, at once, and leaves nothing running.
#include "on_desktop.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// A socket that takes connections into its backlog and never says a word.
struct SilentSocket {
    int fd = -1;
    std::string path;
    SilentSocket() = default;
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    ~SilentSocket() { Close(); }
    void Close()
    {
        if (fd >= 0) {
            close(fd);
            unlink(path.c_str());
            fd = -1;
        }
    }
};

bool ListenSilently(SilentSocket& silent, const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path || access(path.c_str(), F_OK) == 0) {
        return false;
    }
    path.copy(address.sun_path, path.size());
    silent.fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (bind(silent.fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(silent.fd, 64) != 0) {
        close(silent.fd);
        silent.fd = -1;
        return false;
    }
    silent.path = path;
    return true;
}

// An X display number no server holds, with the silent socket on it.
std::string SilentXDisplay(SilentSocket& silent)
{
    for (int number = 3000 + getpid() % 1000; number < 6000; ++number) {
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (access(lock.c_str(), F_OK) != 0 &&
            ListenSilently(silent, "/tmp/.X11-unix/X" + std::to_string(number))) {
            return ":" + std::to_string(number);
        }
    }
    return "";
}

// The process's children as they are now, those of every thread of it.
std::set<pid_t> Children(pid_t pid)
{
    std::set<pid_t> found;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder) {
        return found;
    }
    while (const dirent* entry = readdir(folder)) {
        std::istringstream children(ReadFile(tasks + "/" + entry->d_name + "/children"));
        for (pid_t child = 0; children >> child;) {
            found.insert(child);
        }
    }
    closedir(folder);
    return found;
}

// The process's descendants as they are now.
std::set<pid_t> Descendants(pid_t pid)
{
    std::set<pid_t> found;
    for (const pid_t child : Children(pid)) {
        found.insert(child);
        const std::set<pid_t> below = Descendants(child);
        found.insert(below.begin(), below.end());
    }
    return found;
}

// SIGQUIT's default dumps core: not into the test's folders.
void NoCoreDumps()
{
    rlimit core = {};
    getrlimit(RLIMIT_CORE, &core);
    core.rlim_cur = 0;
    setrlimit(RLIMIT_CORE, &core);
}

// Gone, or a zombie nobody reaps in a container without an init.
bool Gone(pid_t pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t end = stat.rfind(')');
    return stat.empty() || (end != std::string::npos && stat.compare(end + 2, 1, "Z") == 0);
}

enum class Silence { xSocket, xauthorityFifo, waylandSocket };
// A bus named that leads nowhere; one the user asks libdbus to start
// (autolaunch:), through the installed dbus-launch where there is one, or
// through the test's own in any case; none at all, where the program must
// start none.
enum class Bus { address, autolaunched, autolaunchedByTheTests, none };

struct Hang {
    const char* name;
    Silence silence;
    Bus bus;
};

void PrintTo(const Hang& hang, std::ostream* out)
{
    *out << hang.name;
}

const std::vector<Hang> hangs = {
    {"SilentXSocketWithABus", Silence::xSocket, Bus::address},
    {"SilentXSocketStartingABus", Silence::xSocket, Bus::autolaunched},
    {"XauthorityFifoWithABus", Silence::xauthorityFifo, Bus::address},
    {"XauthorityFifoStartingABus", Silence::xauthorityFifo, Bus::autolaunched},
    {"SilentWaylandWithABus", Silence::waylandSocket, Bus::address},
    {"SilentWaylandStartingABus", Silence::waylandSocket, Bus::autolaunched},
    {"SilentXSocketStartingTheTestsBus", Silence::xSocket, Bus::autolaunchedByTheTests},
    {"XauthorityFifoStartingTheTestsBus", Silence::xauthorityFifo, Bus::autolaunchedByTheTests},
    {"SilentXSocketWithoutABus", Silence::xSocket, Bus::none},
    {"XauthorityFifoWithoutABus", Silence::xauthorityFifo, Bus::none},
};

const Milliseconds bound(2000);
// Once the bound has passed the start is looked at for a second; one found
// still working then (a loaded machine still loading it) is given the
// bound again before its silence ends it.
const Milliseconds boundAndLook = bound + Milliseconds(1000);
// A loaded machine's slack on top of the bound, and for ending on a signal.
const Milliseconds slack(3000);

const char* const installedDbusLaunch = "/usr/bin/dbus-launch";

bool DbusLaunchInstalled()
{
    return access(installedDbusLaunch, X_OK) == 0;
}

class HangingStart : public OnDesktop, public testing::WithParamInterface<Hang> {
protected:
    void LaunchHanging(std::vector<EnvChange> env);
    // Launches with the test's dbus-launch in the installed one's place,
    // for the program alone: in a mount namespace of its own.
    void LaunchOverTheInstalledDbusLaunch(const std::vector<EnvChange>& env);
    // Waits a second into the start: still running, without a window.
    void ExpectHangs();
    // Everything the program started is gone.
    void ExpectNothingLeft();
    // Each of `signals`, sent to a start that hangs, ends it by the signal.
    void ExpectEachEndsItAtOnce(const std::vector<int>& signals);

    SilentSocket silent;
    std::set<pid_t> started;
};

void HangingStart::LaunchHanging(std::vector<EnvChange> env)
{
    const Hang& hang = GetParam();
    if (hang.silence == Silence::waylandSocket && library.rfind("compat", 0) != 0) {
        GTEST_SKIP() << "the classic library has no Wayland driver";
    }
    if (hang.bus == Bus::address) {
        env.push_back({"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + desktop.folder + "/no-bus"});
    } else {
        // libdbus starts dbus-launch, which asks the same display for a bus
        // and waits as long: the installed one where dbus-x11 is, else this
        // one, which waits with a child of its own. Any bus started would
        // be the test's to end, with a HOME of its own for its files.
        env.push_back({"PATH", PathWithProgram("dbus-launch",
                                               "#!/bin/sh\nsleep 1000 &\nexec sleep 1001\n")});
        env.push_back({"HOME", desktop.folder});
        env.push_back({"DBUS_SESSION_BUS_ADDRESS", hang.bus == Bus::none
                                                       ? std::nullopt
                                                       : std::optional<std::string>("autolaunch:")});
    }
    if (hang.silence == Silence::xSocket) {
        const std::string display = SilentXDisplay(silent);
        ASSERT_FALSE(display.empty());
        env.push_back({"DISPLAY", display});
    } else if (hang.silence == Silence::xauthorityFifo) {
        const std::string fifo = desktop.folder + "/Xauthority";
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        env.push_back({"XAUTHORITY", fifo});
    } else {
        ASSERT_TRUE(ListenSilently(silent, desktop.folder + "/wayland-silent"));
        env.push_back({"DISPLAY", std::nullopt});
        env.push_back({"XDG_RUNTIME_DIR", desktop.folder});
        env.push_back({"WAYLAND_DISPLAY", "wayland-silent"});
    }
    if (hang.bus == Bus::autolaunchedByTheTests && DbusLaunchInstalled()) {
        LaunchOverTheInstalledDbusLaunch(env);
    } else {
        Launch({}, env);
    }
}

void HangingStart::LaunchOverTheInstalledDbusLaunch(const std::vector<EnvChange>& env)
{
    // libdbus runs the installed dbus-launch by its path, and PATH's only
    // where there is none.
    Process trying = Spawn({"unshare", "--mount", "true"}, {}, desktop.folder);
    if (!WaitForExit(trying, changeBound) || trying.status != 0) {
        Stop(trying);
        GTEST_SKIP() << "the installed dbus-launch cannot be put aside for the program (a mount "
                        "namespace needs CAP_SYS_ADMIN): the test's, which has a child, not run";
    }
    // The same process throughout: unshare and sh exec the program.
    const std::string real = programPath;
    const std::vector<std::string> own = programArguments;
    std::vector<std::string> command = {
        "--mount", "sh", "-c",
        "mount --bind \"$0\" " + std::string(installedDbusLaunch) + " && exec \"$@\"",
        desktop.folder + "/bin/dbus-launch", real};
    command.insert(command.end(), own.begin(), own.end());
    programPath = "unshare";
    programArguments.clear();
    Launch(command, env);
    programPath = real;
    programArguments = own;
}

void HangingStart::ExpectHangs()
{
    std::this_thread::sleep_for(Milliseconds(1000));
    ASSERT_TRUE(Running(program)) << "the start did not hang: " << ReadFile(program.outputPath);
    // libdbus autolaunches on an X display alone; the classic library
    // starts no bus. The installed dbus-launch waits on the display before
    // it starts anything; the test's has a child by then.
    const Hang& hang = GetParam();
    const bool launches = hang.bus == Bus::autolaunched || hang.bus == Bus::autolaunchedByTheTests;
    if (launches && hang.silence != Silence::waylandSocket && OnSdl2()) {
        const size_t launched = hang.bus == Bus::autolaunched && DbusLaunchInstalled() ? 1 : 2;
        EXPECT_TRUE(WaitUntil([&] { return Descendants(program.pid).size() == launched; },
                              changeBound))
            << "dbus-launch was not started, or not only it and its child";
    }
    started = Descendants(program.pid);
    if (hang.bus == Bus::none) {
        EXPECT_TRUE(started.empty()) << "started a bus where the user has none";
    }
}

void HangingStart::ExpectNothingLeft()
{
    for (const pid_t pid : started) {
        EXPECT_TRUE(WaitUntil([&] { return Gone(pid); }, Milliseconds(1000)))
            << "process " << pid << " that the program started outlived it";
    }
}

// Whether a helper's own assertion or skip has ended the test.
bool Over()
{
    return testing::Test::HasFatalFailure() || testing::Test::IsSkipped();
}

TEST_P(HangingStart, EndsWithItsLineOnceTheBoundHasPassed)
{
    LaunchHanging({{"VANTREL_DISPLAY_TIMEOUT", "2"}});
    const auto launched = std::chrono::steady_clock::now();
    if (Over()) {
        return;
    }
    ExpectHangs();
    if (Over()) {
        return;
    }
    ASSERT_TRUE(WaitForExit(program, boundAndLook * 2 + slack)) << "still waiting past the bound";
    const auto took = std::chrono::steady_clock::now() - launched;
    EXPECT_GE(took, bound - Milliseconds(100));
    EXPECT_EQ(program.status, 1) << "signal " << program.signal;
    EXPECT_EQ(ReadFile(program.outputPath),
              "Unable to open SDL: no answer from the display within 2 s "
              "(VANTREL_DISPLAY_TIMEOUT)\n");
    ExpectNothingLeft();
}

// Any bound above 0 is one, however small: below half a millisecond it
// was taken for none, and the start waited for ever.
TEST_P(HangingStart, EndsWithItsLineUnderABoundBelowAMillisecond)
{
    LaunchHanging({{"VANTREL_DISPLAY_TIMEOUT", "0.0004"}});
    if (Over()) {
        return;
    }
    ASSERT_TRUE(WaitForExit(program, boundAndLook * 2 + slack)) << "still waiting past the bound";
    EXPECT_EQ(program.status, 1) << "signal " << program.signal;
    EXPECT_EQ(ReadFile(program.outputPath),
              "Unable to open SDL: no answer from the display within 0.0004 s "
              "(VANTREL_DISPLAY_TIMEOUT)\n");
}

void HangingStart::ExpectEachEndsItAtOnce(const std::vector<int>& signals)
{
    for (const int signal : signals) {
        LaunchHanging({});
        if (Over()) {
            return;
        }
        ExpectHangs();
        // Never a signal to a pid the test did not start (-1 is every process).
        if (Over() || program.pid <= 0) {
            return;
        }
        SignalProcess(program.pid, signal);
        ASSERT_TRUE(WaitForExit(program, slack)) << "signal " << signal << " did not end it";
        EXPECT_EQ(program.signal, signal);
        EXPECT_EQ(ReadFile(program.outputPath), "");
        ExpectNothingLeft();
        silent.Close();
        started.clear();
        RemoveFolder(desktop.folder + "/bin");
        unlink((desktop.folder + "/Xauthority").c_str());
    }
}

TEST_P(HangingStart, EndsAtOnceOnCtrlCOrSigterm)
{
    ExpectEachEndsItAtOnce({SIGINT, SIGTERM});
}

// A closed terminal (SIGHUP) and Ctrl+\ (SIGQUIT) as well: by the signal, and
// nothing the start launched left running.
TEST_P(HangingStart, EndsAtOnceOnAHangUpOrCtrlBackslash)
{
    NoCoreDumps();
    ExpectEachEndsItAtOnce({SIGHUP, SIGQUIT});
}

INSTANTIATE_TEST_SUITE_P(OnDesktop, HangingStart, testing::ValuesIn(hangs),
                         [](const testing::TestParamInfo<Hang>& info) { return info.param.name; });

// A start slow only because it works, as one on a loaded machine is, for
// longer than the bound: not a display that does not answer. Its window
// opens, and it quits as ever.
TEST_F(OnDesktop, AStartBusyPastTheBoundOpensItsWindow)
{
    LaunchPreloading("libbusy_start.so", {{"VANTREL_DISPLAY_TIMEOUT", "1"}});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window) << ReadFile(program.outputPath);
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

// Under `ulimit -v` the window may not be had: then the program's own line
// and status 1, never Xlib's words alone or a crash; or it runs.
class WithLittleMemory : public OnDesktop, public testing::WithParamInterface<int> {};

TEST_P(WithLittleMemory, EndsWithItsOwnLineOrRuns)
{
    if (Sanitized()) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
    }
    const std::string limit = "--as=" + std::to_string(GetParam() * 1024L * 1024L);
    const std::string real = programPath;
    programPath = "prlimit";
    Launch({limit, real});
    programPath = real;
    const Window window = AwaitWindow();
    if (!window) {
        ASSERT_FALSE(Running(program)) << "no window, and still running";
        EXPECT_EQ(program.status, 1) << "signal " << program.signal;
        const std::string output = ReadFile(program.outputPath);
        EXPECT_EQ(output.rfind("Unable to open ", 0), 0u) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
        return;
    }
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

// Measured on the classic library: from 64 to some 240 MB the context is
// refused with BadValue. Above, Mesa's software driver may deadlock in its
// first swap or crash inside glXCreateContext as it runs short, where
// exactly moving with the cores and with how much the program has mapped:
// the crash is pinned by a driver that always crashes, below.
INSTANTIATE_TEST_SUITE_P(OnDesktop, WithLittleMemory, testing::Values(64, 128, 192),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "MB";
                         });

// Under a `ulimit -n` too low for the X connection or the OpenGL driver,
// the libraries name whatever they tried next ("x11 not available",
// "Couldn't find matching GLX visual"): the line says what is short.
class WithFewDescriptors : public OnDesktop, public testing::WithParamInterface<int> {};

TEST_P(WithFewDescriptors, EndsWithALineNamingThem)
{
    // LeakSanitizer's scan as the program ends reads /proc, for which a
    // limit this low leaves no descriptor: the leaks are other tests' to find.
    std::vector<EnvChange> env;
    if (Sanitized()) {
        env.push_back({"ASAN_OPTIONS", "detect_leaks=0"});
    }
    const std::string real = programPath;
    programPath = "prlimit";
    Launch({"--nofile=" + std::to_string(GetParam()), real}, env);
    programPath = real;
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "still running";
    EXPECT_EQ(program.status, 1) << "signal " << program.signal;
    const std::string output = ReadFile(program.outputPath);
    const std::string cause =
        ": too few file descriptors (ulimit -n " + std::to_string(GetParam()) + ") to reach the ";
    EXPECT_EQ(output.rfind("Unable to open ", 0), 0u) << output;
    EXPECT_NE(output.find(cause), std::string::npos) << output;
    EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
}

// Measured: 4 and 5 leave none for the X connection, 6 none for the
// OpenGL driver's library; 7 runs.
INSTANTIATE_TEST_SUITE_P(OnDesktop, WithFewDescriptors, testing::Values(4, 5, 6),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param);
                         });

// Mesa's software driver crashes as the window's context is made when a
// memory limit leaves it short (on 15 cores, between 300 MB and 1.2 GB):
// the window cannot be had, and the program ends with its line for it.
TEST_F(OnDesktop, ADriverCrashingAsTheWindowOpensEndsWithTheLine)
{
    Launch({}, {{"LIBGL_DRIVERS_PATH", TestFolder() + "/crashing_driver"}});
    ExpectFailsWithOneLine("Unable to open screen surface: the libraries crashed (SIGSEGV)");
}

// A swap that never returns (a driver deadlocked, as llvmpipe does with
// threads missing under low memory): SIGTERM still ends the program.
TEST_F(OnDesktop, EndsOnSigtermWhileASwapNeverReturns)
{
    LaunchPreloading("libstuck_frames.so");
    ASSERT_TRUE(AwaitWindow());
    // The module lets a few frames through, then holds the next swap. Not
    // before it says so: the window shows before its start has ended, and
    // a signal taken while the window opens ends the start at once.
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(program.errorPath).find("this swap never returns") != std::string::npos; },
        changeBound))
        << ReadFile(program.errorPath);
    ASSERT_TRUE(Running(program));
    ASSERT_GT(program.pid, 0);
    SignalProcess(program.pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(program, bound + slack)) << "SIGTERM did not end it";
    EXPECT_EQ(program.signal, SIGTERM);
    EXPECT_NE(ReadFile(program.errorPath).find("a swap did not return"), std::string::npos)
        << ReadFile(program.errorPath);
}

// The same, with SIGTERM taken while the frame is drawn: its quit is read
// only after the swap, which never returns.
TEST_F(OnDesktop, EndsOnSigtermTakenJustBeforeASwapThatNeverReturns)
{
    LaunchPreloading("libsignalled_then_stuck.so");
    ASSERT_TRUE(AwaitWindow());
    // The bound is the swap's, from the signal: the frames before it take
    // as long as the machine's load makes them.
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(program.errorPath).find("SIGTERM raised") != std::string::npos; },
        changeBound))
        << ReadFile(program.errorPath);
    ASSERT_TRUE(WaitForExit(program, bound + slack)) << "SIGTERM did not end it";
    EXPECT_EQ(program.signal, SIGTERM);
    EXPECT_NE(ReadFile(program.errorPath).find("a swap did not return"), std::string::npos)
        << ReadFile(program.errorPath);
}

// SIGTERM taken while the main thread reads SDL's event queue: the quit
// must not wait on the queue's lock from inside the signal's handler, which
// the thread it interrupted holds. Each program gets one signal, at a time
// of the frame's own; over many starts some land inside the lock.
TEST_F(OnDesktop, QuitsWithStatusZeroOnSigtermTakenWhileTheQueueIsRead)
{
    for (int start = 0; start < 60; ++start) {
        LaunchPreloading("libbusy_queue.so");
        ASSERT_TRUE(AwaitWindow());
        ASSERT_TRUE(WaitUntil(
            [&] { return ReadFile(program.errorPath).find("reading the queue") != std::string::npos; },
            changeBound))
            << ReadFile(program.errorPath);
        usleep(static_cast<useconds_t>(20000 + start * 7000));
        SignalProcess(program.pid, SIGTERM);
        ASSERT_TRUE(WaitForExit(program, exitBound)) << "SIGTERM did not end start " << start;
        ASSERT_EQ(program.status, 0) << "start " << start << ", signal " << program.signal << ": "
                                     << ReadFile(program.errorPath);
    }
}

// How a start that launched processes is ended: by its bound, or by a
// signal.
struct StartEnd {
    const char* name;
    int signal; // 0: the bound
};

void PrintTo(const StartEnd& end, std::ostream* out)
{
    *out << end.name;
}

class LaunchingStart : public OnDesktop, public testing::WithParamInterface<StartEnd> {};

// SDL's start launched three processes (one of them from another thread)
// and waits on them. Its end takes them with it, and nothing else: a
// process the program was started with (`sleep 300 & exec program`, as a
// shell script does) lives on.
TEST_P(LaunchingStart, EndsWhatTheStartLaunchedAndNothingElse)
{
    NoCoreDumps();
    const std::string had = desktop.folder + "/had.pid";
    const std::string real = programPath;
    programPath = "sh";
    LaunchPreloading("liblaunching_start.so",
                     {{"VANTREL_DISPLAY_TIMEOUT", GetParam().signal ? "0" : "1"}},
                     {"-c", "sleep 300 & echo $! > '" + had + "'; exec \"$0\"", real});
    programPath = real;
    ASSERT_TRUE(WaitUntil([&] { return Descendants(program.pid).size() == 4; }, changeBound))
        << "the start did not launch its three: " << ReadFile(program.errorPath);
    const pid_t before = std::stoi(ReadFile(had));
    std::set<pid_t> launched = Descendants(program.pid);
    launched.erase(before);
    if (GetParam().signal) {
        ASSERT_GT(program.pid, 0);
        SignalProcess(program.pid, GetParam().signal);
    }
    const bool ended = WaitForExit(program, boundAndLook * 2 + slack);
    const bool spared = !Gone(before);
    if (before > 0) {
        SignalProcess(before, SIGKILL);
    }
    ASSERT_TRUE(ended) << "still running";
    EXPECT_TRUE(spared) << "the process it was started with was ended";
    if (GetParam().signal) {
        EXPECT_EQ(program.signal, GetParam().signal);
    } else {
        EXPECT_EQ(program.status, 1) << "signal " << program.signal;
    }
    for (const pid_t pid : launched) {
        EXPECT_TRUE(WaitUntil([&] { return Gone(pid); }, Milliseconds(1000)))
            << "process " << pid << " that the start launched outlived it";
    }
}

INSTANTIATE_TEST_SUITE_P(OnDesktop, LaunchingStart,
                         testing::Values(StartEnd{"Bound", 0}, StartEnd{"CtrlC", SIGINT},
                                         StartEnd{"Sigterm", SIGTERM},
                                         StartEnd{"HangUp", SIGHUP},
                                         StartEnd{"CtrlBackslash", SIGQUIT}),
                         [](const testing::TestParamInfo<StartEnd>& info) {
                             return info.param.name;
                         });

// Whether the process catches `signal` now (/proc's SigCgt).
bool Catches(pid_t pid, int signal)
{
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
        }
    }
    return false;
}

// Once it runs, a closed terminal or Ctrl+\ ends it by the signal at once,
// as their default does: no handler of the program's or SDL's takes them.
// On the classic library SDL's fatal-signal handler took SIGQUIT and ran
// SDL_Quit inside the handler, which hung there on a Mesa mutex or in XSync
// (2 runs of 3).
TEST_F(OnDesktop, AHangUpOrCtrlBackslashWhileItRunsEndsItByTheSignal)
{
    NoCoreDumps();
    for (const int signal : {SIGHUP, SIGQUIT}) {
        Launch();
        ASSERT_TRUE(AwaitWindow());
        // Once it runs: a signal taken while the window opens ends the
        // start, by the signal too.
        std::this_thread::sleep_for(Milliseconds(500));
        ASSERT_GT(program.pid, 0);
        EXPECT_FALSE(Catches(program.pid, signal)) << strsignal(signal) << " is caught";
        SignalProcess(program.pid, signal);
        ASSERT_TRUE(WaitForExit(program, slack)) << strsignal(signal) << " did not end it";
        EXPECT_EQ(program.signal, signal) << "status " << program.status;
    }
}

// A display that reads nothing of what the program sends: an X server
// stopped, or grabbed by another client. A quit signal still ends the
// program, by the signal, within the grace, with a line that names the
// display, not the driver.
enum class Unanswering { stopped, grabbed };

class OnAnUnansweringDisplay : public OnDesktop, public testing::WithParamInterface<Unanswering> {
protected:
    // The program runs, then its display reads nothing more; and SIGTERM.
    void SilenceThenSigterm()
    {
        Launch();
        ASSERT_TRUE(AwaitWindow());
        std::this_thread::sleep_for(Milliseconds(500));
        ASSERT_GT(program.pid, 0);
        Silence();
        // Time for the frame under way to reach the silence.
        std::this_thread::sleep_for(Milliseconds(300));
        SignalProcess(program.pid, SIGTERM);
    }
    void Silence()
    {
        if (GetParam() == Unanswering::stopped) {
            SignalProcess(desktop.server.pid, SIGSTOP);
        } else {
            XGrabServer(desktop.x);
            XSync(desktop.x, False);
        }
        silenced = true;
    }
    void TearDown() override
    {
        if (silenced && GetParam() == Unanswering::stopped) {
            SignalProcess(desktop.server.pid, SIGCONT);
        } else if (silenced) {
            XUngrabServer(desktop.x);
            XSync(desktop.x, False);
        }
        OnDesktop::TearDown();
    }
    bool silenced = false;
};

TEST_P(OnAnUnansweringDisplay, SigtermEndsItWithinTheGraceNamingTheDisplay)
{
    SilenceThenSigterm();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(WaitForExit(program, bound + slack)) << "SIGTERM did not end it";
    EXPECT_EQ(program.signal, SIGTERM) << "status " << program.status;
    EXPECT_NE(ReadFile(program.errorPath).find("the display did not answer after the quit signal"),
              std::string::npos)
        << ReadFile(program.errorPath);
}

// The user insists: a second quit signal ends it at once, by the signal,
// without waiting out the grace.
TEST_P(OnAnUnansweringDisplay, ASecondSigtermEndsItAtOnce)
{
    SilenceThenSigterm();
    if (HasFatalFailure()) {
        return;
    }
    std::this_thread::sleep_for(Milliseconds(200));
    SignalProcess(program.pid, SIGTERM);
    ASSERT_TRUE(WaitForExit(program, bound + slack)) << "SIGTERM did not end it";
    EXPECT_EQ(program.signal, SIGTERM) << "status " << program.status;
    EXPECT_EQ(ReadFile(program.errorPath).find("after the quit signal"), std::string::npos)
        << "ended by the grace, not by the second signal: " << ReadFile(program.errorPath);
}

INSTANTIATE_TEST_SUITE_P(OnDesktop, OnAnUnansweringDisplay,
                         testing::Values(Unanswering::stopped, Unanswering::grabbed),
                         [](const testing::TestParamInfo<Unanswering>& info) {
                             return info.param == Unanswering::stopped ? "Stopped" : "Grabbed";
                         });

} // namespace
