// The driver's own promises to the tests that use it: its X servers take
// only the displays chosen for them, and nothing of a server, nor of a
// compositor that listens for its Xwayland, is left once a test is done,
// however it ended.
#include "desktop.h"
#include "wayland_nested.h"
#include "wayland_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
// Xlib last: its Bool and None macros would rename GoogleTest's own.
#include <X11/Xlib.h>
#undef Bool
#undef None

namespace {

bool Exists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}


// Neither the socket the server made nor a lock file that names it is
// there; a server that took the display since has files of its own.
void ExpectNothingLeftOf(const DisplaySocket& made)
{
    const DisplaySocket now = RecordDisplaySocket(made.display, made.owner);
    EXPECT_FALSE(now.device == made.device && now.inode == made.inode &&
                 now.changed == made.changed && now.changedNanoseconds == made.changedNanoseconds)
        << DisplaySocketPath(made.display) << " is still the socket the server made";
    const std::string lock = ReadFile(DisplayLockPath(made.display));
    EXPECT_NE(std::atol(lock.c_str()), static_cast<long>(made.owner))
        << DisplayLockPath(made.display) << " still names the server";
}

struct RangeCase {
    const char* text;
    bool valid;
    int first, last;
};

TEST(DisplayRanges, AreReadAsFirstDashLast)
{
    const RangeCase cases[] = {
        {"300-399", true, 300, 399}, {"300", true, 300, 300},   {"0-32", true, 0, 32},
        {"399-300", false, 0, 0},    {"", false, 0, 0},         {"-", false, 0, 0},
        {"300-", false, 0, 0},       {"-399", false, 0, 0},     {"3OO-399", false, 0, 0},
        {" 300-399", false, 0, 0},   {"300-399-400", false, 0, 0}, {"9999999999", false, 0, 0},
    };
    for (const RangeCase& c : cases) {
        DisplayRange range;
        EXPECT_EQ(ParseDisplayRange(c.text, range), c.valid) << "\"" << c.text << "\"";
        if (c.valid) {
            EXPECT_EQ(range.first, c.first) << c.text;
            EXPECT_EQ(range.last, c.last) << c.text;
        }
    }
}

// A test that signals a process it never started, or one whose start
// failed, must not signal the driver's own group or every process of the
// user: kill(0, ...) and kill(-1, ...) would. Signal 0 only asks, so a
// driver that let these through hurts nothing here.
TEST(DriverSignals, NeverReachAGroupOrEveryProcess)
{
    const pid_t refusedPids[] = {0, -1, -2};
    for (const pid_t pid : refusedPids) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SignalProcess(pid, 0)) << "pid " << pid;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    }
    const pid_t refusedGroups[] = {1, 0, -1};
    for (const pid_t group : refusedGroups) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(SignalGroup(group, 0)) << "group " << group;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("refused"), std::string::npos);
    }
    // waitpid(0) would answer for any child of the driver's group.
    for (const pid_t pid : refusedPids) {
        Process none;
        none.pid = pid;
        EXPECT_FALSE(Running(none)) << "pid " << pid;
    }

    const std::string folder = MakeScratchFolder();
    Process sleeper = Spawn({"sleep", "30"}, {}, folder);
    EXPECT_TRUE(SignalProcess(sleeper.pid, 0));
    EXPECT_TRUE(SignalProcess(sleeper.pid, SIGTERM));
    EXPECT_TRUE(WaitForExit(sleeper, Milliseconds(5000)));
    EXPECT_EQ(sleeper.signal, SIGTERM);
    RemoveFolder(folder);
}

// A window is taken as captioned, and so set up, only once both names the
// caption sets are there: a test that acts on the window between the two
// would act on a program still opening it.
TEST(Captions, AreWholeOnlyOnceBothNamesAreSet)
{
    Desktop desktop;
    StartDesktop(desktop);
    const Window window = XCreateSimpleWindow(desktop.x, DefaultRootWindow(desktop.x), 0, 0, 64,
                                              64, 0, 0, 0);
    XStoreName(desktop.x, window, "Vantrel 0");
    XSync(desktop.x, False);
    EXPECT_EQ(WindowName(desktop, window), "Vantrel 0");
    EXPECT_EQ(WindowUtf8Name(desktop, window), "");
    const std::string name = "Vantrel \u2014 0";
    XChangeProperty(desktop.x, window, XInternAtom(desktop.x, "_NET_WM_NAME", False),
                    XInternAtom(desktop.x, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name.data()),
                    static_cast<int>(name.size()));
    XSync(desktop.x, False);
    EXPECT_EQ(WindowUtf8Name(desktop, window), name);
    StopDesktop(desktop);
}

// VANTREL_TEST_DISPLAYS set for one test, and put back as it was after it.
class ChosenDisplays : public testing::Test {
protected:
    void SetUp() override
    {
        // The range whoever runs the tests chose, or the default: every
        // range a test chooses lies inside it.
        outer = DesktopDisplays();
        const char* own = getenv("VANTREL_TEST_DISPLAYS");
        saved = own ? std::optional<std::string>(own) : std::nullopt;
    }
    void TearDown() override
    {
        for (Desktop& desktop : desktops) {
            StopDesktop(desktop);
        }
        saved ? setenv("VANTREL_TEST_DISPLAYS", saved->c_str(), 1)
              : unsetenv("VANTREL_TEST_DISPLAYS");
    }
    void Choose(const std::string& range) { setenv("VANTREL_TEST_DISPLAYS", range.c_str(), 1); }
    // `count` displays in a row that no server holds, from the top of the
    // outer range; the first.
    int FreeDisplays(int count)
    {
        for (int first = outer.last - count + 1; first >= outer.first; --first) {
            int free = 0;
            while (free < count && !DisplayInUse(":" + std::to_string(first + free))) {
                ++free;
            }
            if (free == count) {
                return first;
            }
        }
        return -1;
    }

    DisplayRange outer;
    std::optional<std::string> saved;
    std::vector<Desktop> desktops;
};

TEST_F(ChosenDisplays, AMalformedRangeIsRefused)
{
    Choose("300 to 399");
    EXPECT_THROW(DesktopDisplays(), std::runtime_error);
}

// As many desktops at once as the range has displays: each moves on past
// those the others took until it finds the one left.
TEST_F(ChosenDisplays, DesktopsTakeOnlyTheChosenDisplays)
{
    for (const int count : {1, 3}) {
        const int first = FreeDisplays(count);
        ASSERT_GE(first, 0) << "no " << count << " free displays in a row";
        const int last = first + count - 1;
        Choose(std::to_string(first) + "-" + std::to_string(last));
        std::vector<int> taken;
        for (int i = 0; i < count; ++i) {
            desktops.emplace_back();
            StartDesktop(desktops.back());
            taken.push_back(std::atoi(desktops.back().display.c_str() + 1));
            EXPECT_GE(taken.back(), first);
            EXPECT_LE(taken.back(), last);
        }
        std::sort(taken.begin(), taken.end());
        EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end());
        for (Desktop& desktop : desktops) {
            StopDesktop(desktop);
        }
        desktops.clear();
    }
}

// Stopped, Xvfb removes its socket and lock itself; killed under its
// clients, as the tests of a lost X server do, it leaves them.
class ServerEnds : public testing::TestWithParam<bool> {};

TEST_P(ServerEnds, NothingIsLeftOfIt)
{
    Desktop desktop;
    DesktopOptions options;
    options.screen = "640x480x24";
    options.windowManager = false;
    StartDesktop(desktop, options);
    const DisplaySocket recorded = desktop.serverSocket;
    ASSERT_NE(recorded.inode, 0u) << "no socket recorded for " << desktop.display;
    if (GetParam()) {
        KillServer(desktop);
        ASSERT_TRUE(WaitUntil([&] { return !Running(desktop.server); }, Milliseconds(5000)));
        ASSERT_TRUE(Exists(DisplaySocketPath(recorded.display)))
            << "the killed server left nothing";
    }
    StopDesktop(desktop);
    ExpectNothingLeftOf(recorded);
}

INSTANTIATE_TEST_SUITE_P(Xvfb, ServerEnds, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Killed" : "Stopped");
                         });

// What is left on a display is removed only once it is the ended server's:
// the socket it made, which nobody listens on, and a lock that names it.
enum class Lock { none, server, other };

struct LeftoverCase {
    const char* name;
    Lock lock;
    bool socketMadeAgain; // by another, after the server's was recorded
    bool listening;
    bool socketRemoved;
};

void WriteLock(const std::string& path, pid_t pid)
{
    char text[16];
    snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    std::ofstream(path) << text;
}

// A socket file at `path`, listened on or not; the descriptor to close.
int MakeSocket(const std::string& path, bool listening)
{
    mkdir("/tmp/.X11-unix", 01777);
    unlink(path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (listening && listen(fd, 1) != 0)) {
        ADD_FAILURE() << "cannot make the socket " << path;
    }
    return fd;
}

TEST_F(ChosenDisplays, LeftoversAreRemovedOnlyWhenTheyAreTheEndedServers)
{
    const LeftoverCase cases[] = {
        {"the server's socket and lock", Lock::server, false, false, true},
        {"the server's socket, no lock", Lock::none, false, false, true},
        {"a lock of another's", Lock::other, false, false, false},
        {"a socket made again", Lock::none, true, false, false},
        {"a socket listened on", Lock::server, false, true, false},
    };
    const int number = FreeDisplays(1);
    ASSERT_GE(number, 0);
    const std::string display = ":" + std::to_string(number);
    const std::string folder = MakeScratchFolder();
    Process ended = Spawn({"true"}, {}, folder);
    ASSERT_TRUE(WaitForExit(ended, Milliseconds(5000)));
    const std::string lock = DisplayLockPath(display);
    for (const LeftoverCase& c : cases) {
        // The lock first, so that no server starting now takes the display.
        WriteLock(lock, c.lock == Lock::other ? getpid() : ended.pid);
        int fd = MakeSocket(DisplaySocketPath(display), c.listening);
        const DisplaySocket recorded = RecordDisplaySocket(display, ended.pid);
        if (c.socketMadeAgain) {
            close(fd);
            fd = MakeSocket(DisplaySocketPath(display), false);
        }
        if (c.lock == Lock::none) {
            unlink(lock.c_str());
        }
        RemoveLeftovers(recorded);
        EXPECT_EQ(!Exists(DisplaySocketPath(display)), c.socketRemoved) << c.name;
        EXPECT_EQ(Exists(lock), c.lock == Lock::other || (c.lock == Lock::server && c.listening))
            << c.name;
        close(fd);
        unlink(DisplaySocketPath(display).c_str());
        unlink(lock.c_str());
    }
    RemoveFolder(folder);
}

// Compositors listen for their Xwayland themselves, on a display of their
// own choosing: killed, they leave its socket and lock behind too.
class CompositorKilled : public testing::TestWithParam<std::optional<Compositor>> {};

TEST_P(CompositorKilled, NothingIsLeftOfItsXwayland)
{
    std::string display;
    DisplaySocket recorded;
    if (!GetParam()) {
        WaylandSession session;
        StartWaylandSession(session);
        display = session.xDisplay;
        recorded = session.xSocket;
        KillCompositor(session, SIGKILL);
        ASSERT_TRUE(WaitUntil([&] { return !Running(session.compositor); }, Milliseconds(5000)));
        StopWaylandSession(session);
    } else {
        NestedSession session;
        StartNestedSession(session, *GetParam());
        display = session.xDisplay;
        recorded = session.xSocket;
        KillNestedCompositor(session, SIGKILL);
        ASSERT_TRUE(WaitUntil([&] { return !Running(session.compositorProcess); },
                              Milliseconds(5000)));
        StopNestedSession(session);
    }
    ASSERT_FALSE(display.empty());
    ExpectNothingLeftOf(recorded);
}

INSTANTIATE_TEST_SUITE_P(Wayland, CompositorKilled,
                         testing::Values(std::nullopt, Compositor::weston, Compositor::kwin,
                                         Compositor::mutter),
                         [](const testing::TestParamInfo<std::optional<Compositor>>& info) {
                             return std::string(info.param ? CompositorName(*info.param)
                                                           : "sway");
                         });

} // namespace
