// What every program made from the skeleton does, whatever it draws, on a
// real X server with a real window manager. Every check is what a user
// would see.
#include "client_events.h"
#include "on_desktop.h"
#include "screen_modes.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST_F(OnDesktop, OpensItsWindowAtItsSizeWithItsCaption)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window) << "the program mapped no window";
    ExpectDeclaredCaption(window);
    const Geometry geometry = WindowGeometry(desktop, window);
    EXPECT_EQ(geometry.width, firstWidth);
    EXPECT_EQ(geometry.height, firstHeight);
    EXPECT_TRUE(Running(program));
}

TEST_F(OnDesktop, EscapeQuitsWithStatusZero)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

// With slow frames a quick tap is pressed and released before the loop
// takes its key-down: it must count all the same.
TEST_F(OnDesktop, QuickTapsBetweenSlowFramesAreNotLost)
{
    LaunchWithSlowFrames();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ExpectF1SwitchesToFullscreenAndBack(window, Milliseconds(12));
}

TEST_F(OnDesktop, ClosingTheWindowQuitsWithStatusZero)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    Close(desktop, window);
    ExpectQuitsCleanly();
}

TEST_F(OnDesktop, F1SwitchesToFullscreenAndBack)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ASSERT_FALSE(CoversTheScreen());
    ExpectF1SwitchesToFullscreenAndBack(window);
}

// The size a window manager gives the window asked for width x height:
// that size within the program's size limits, and where it declared a
// shape, one of its sides kept and the other at the shape.
bool GivenFor(const Geometry& geometry, int width, int height)
{
    const std::pair<int, int> within = WithinSizeLimits(width, height);
    if (sizeLimits.aspectWidth <= 0) {
        return geometry.width == within.first && geometry.height == within.second;
    }
    return KeepsSizeLimits(geometry.width, geometry.height) &&
           (geometry.width == within.first || geometry.height == within.second);
}

TEST_F(OnDesktop, FollowsAResize)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    // The window's own background shows wherever the OpenGL drawable does
    // not reach: black on black would hide a drawable that kept its first
    // size.
    SetBackgroundColour(desktop, window, undrawn);
    // Back to the first size last: the classic library takes a window of
    // its surface's size for an unchanged one. A program with size limits
    // or a shape gets the size the window manager makes of each.
    for (const auto& size :
         {std::make_pair(800, 600), std::make_pair(320, 200),
          std::make_pair(firstWidth, firstHeight)}) {
        Resize(desktop, window, size.first, size.second);
        Geometry geometry;
        EXPECT_TRUE(WaitUntil([&] {
            geometry = WindowGeometry(desktop, window);
            return GivenFor(geometry, size.first, size.second);
        }, changeBound)) << "asked for " << size.first << "x" << size.second << ", the window is "
                         << geometry.width << "x" << geometry.height;
        // Drawn all over, and a drawable window inside, where the library
        // has one, of the window's size too.
        EXPECT_TRUE(WaitUntil([&] {
            return FollowedTo(window, geometry.width, geometry.height) && DrawnAllOver(window);
        }, changeBound)) << "the " << geometry.width << "x" << geometry.height
                         << " window is not drawn all over, or its drawable is another size";
        ASSERT_TRUE(Running(program));
    }
}

// A program that declares size limits or a shape keeps them, whoever
// resizes its window, through F1 and back too; fullscreen covers the
// screen whatever they are.
class KeepingSizeLimits : public OnDesktop {
protected:
    // Before any desktop starts, for the many programs without limits.
    void SetUp() override
    {
        if (!SizeLimited()) {
            GTEST_SKIP() << "the program declares no size limits nor shape";
        }
        OnDesktop::SetUp();
    }
    // Room for a large window's whole picture.
    DesktopOptions Options() override
    {
        DesktopOptions options = OnDesktop::Options();
        options.screen = "1920x1200x24";
        return options;
    }
    void ExpectKeptThroughF1AndBack()
    {
        Launch();
        const Window window = AwaitWindow();
        ASSERT_TRUE(window);
        SetBackgroundColour(desktop, window, undrawn);
        // At the top left, where the largest size it may take is on the
        // screen, all of it to be seen.
        Move(desktop, window, 0, 0);
        ExpectKeptAtEveryShape(window);
        Focus(window);
        PressKey(desktop, XK_F1);
        EXPECT_TRUE(WaitUntil([&] { return CoversTheScreen(); }, changeBound))
            << "the program does not cover the screen after F1";
        PressKey(desktop, XK_F1);
        EXPECT_TRUE(WaitUntil([&] { return !CoversTheScreen(); }, changeBound))
            << "the window is not back after the second F1";
        ExpectKeptAtEveryShape(window);
        Focus(window);
        PressKey(desktop, XK_Escape);
        ExpectQuitsCleanly();
    }
    void ExpectKeptAtEveryShape(Window window)
    {
        // Once the program draws its window, after the window opens or
        // comes back from fullscreen: the classic library maps its window
        // and sets each mode with hints of its own, and the program's
        // limits are written just after, so a resize in that moment is
        // answered only once the program follows it.
        ASSERT_TRUE(WaitUntil([&] {
            const Geometry geometry = WindowGeometry(desktop, window);
            return FollowedTo(window, geometry.width, geometry.height) && DrawnAllOver(window);
        }, changeBound)) << "the program does not draw its window all over";
        // Too small, too large, too wide and too tall for any limits a
        // program is likely to declare.
        for (const auto& size : {std::make_pair(40, 30), std::make_pair(4000, 3000),
                                 std::make_pair(firstWidth * 2, firstHeight / 2),
                                 std::make_pair(firstWidth / 2, firstHeight * 2)}) {
            ExpectKeepsSizeLimitsResizedTo(window, size.first, size.second);
            ASSERT_TRUE(Running(program));
        }
    }
};

TEST_F(KeepingSizeLimits, ThroughF1AndBack)
{
    ExpectKeptThroughF1AndBack();
}

// Where no window manager runs, nobody else keeps them.
class KeepingSizeLimitsWithoutAWindowManager : public KeepingSizeLimits {
protected:
    DesktopOptions Options() override
    {
        DesktopOptions options = KeepingSizeLimits::Options();
        options.windowManager = false;
        return options;
    }
};

TEST_F(KeepingSizeLimitsWithoutAWindowManager, ThroughF1AndBack)
{
    ExpectKeptThroughF1AndBack();
}

TEST_F(OnDesktop, SleepsWhileMinimisedAndDrawsAgainWhenRestored)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);

    ASSERT_TRUE(Minimise(window)) << "the window manager did not minimise the window";
    // The program hears of it a moment later; drawing then stops.
    EXPECT_TRUE(WaitUntil([&] { return CpuOver(Milliseconds(250)) < 0.02; }, changeBound))
        << "the program keeps using CPU time while minimised";
    const double minimised = CpuOver(Milliseconds(2000));
    std::cout << "CPU seconds over 2 s minimised: " << minimised << std::endl;
    EXPECT_LT(minimised, 0.1);

    Activate(desktop, window);
    ASSERT_TRUE(WaitUntil([&] { return WindowState(desktop, window) == normalState; },
                          changeBound)) << "the window manager did not restore the window";
    // A tenth of a core at least, even on a machine busy with other tests.
    EXPECT_TRUE(WaitUntil([&] { return CpuOver(Milliseconds(500)) > 0.05; }, changeBound))
        << "the program does not draw continuously after being restored";

    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

// The skeleton reads no options, and a program that takes none promises the
// same; one that takes its own is judged by them in its own tests.
TEST_F(OnDesktop, ArgumentsChangeNothing)
{
    if (!takesNoOptions) {
        GTEST_SKIP() << "the program takes options of its own";
    }
    Launch({"--fullscreen", "-w", "800", "", "; kill 1", std::string(4096, 'x')});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    const Geometry geometry = WindowGeometry(desktop, window);
    EXPECT_EQ(geometry.width, firstWidth);
    EXPECT_EQ(geometry.height, firstHeight);
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

// A dbus-launch of the test's own, found on PATH where libdbus finds no
// installed one: it leaves a process behind, as the bus that the installed
// one starts for the display does, and fails. Not on the pipes libdbus
// reads its answer from, which it reads to their end.
const char* const fakeDbusLaunch =
    "#!/bin/sh\nsleep 1000 </dev/null >/dev/null 2>&1 &\nexit 1\n";

// What the program left running, each with its command line.
std::string Described(const std::vector<pid_t>& pids)
{
    std::string text;
    for (const pid_t pid : pids) {
        std::string command = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
        std::replace(command.begin(), command.end(), '\0', ' ');
        text += std::to_string(pid) + ": " + command + "\n";
    }
    return text;
}

// The variables of the process's environment as it was started.
std::vector<std::string> EnvironmentOf(pid_t pid)
{
    std::vector<std::string> variables;
    std::istringstream environment(ReadFile("/proc/" + std::to_string(pid) + "/environ"));
    for (std::string variable; std::getline(environment, variable, '\0');) {
        variables.push_back(variable);
    }
    return variables;
}

// Where the user has no session bus (none named, no user bus of a systemd
// session), the program starts none: libdbus beneath SDL2 would have
// dbus-launch start one for the display (the installed one where dbus-x11
// is, else the test's own), whose bus would outlive the program and write
// under HOME. What the program starts once it runs gets the environment the
// user gave it, without a bus address of the program's making.
TEST_F(OnDesktop, StartsNoSessionBusWhereTheUserHasNone)
{
    const std::string home = desktop.folder + "/home";
    const std::string witness = desktop.folder + "/environment";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    LaunchPreloading("libenvironment_witness.so",
                     {{"PATH", PathWithProgram("dbus-launch", fakeDbusLaunch)},
                      {"HOME", home},
                      {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                      {"XDG_RUNTIME_DIR", std::nullopt},
                      {"ENVIRONMENT_WITNESS", witness}});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] { return !ReadFile(witness).empty(); }, changeBound))
        << "the program drew no frame";
    EXPECT_EQ(ReadFile(witness), "unset");
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
    const std::vector<pid_t> left = Orphans();
    EXPECT_TRUE(left.empty()) << "left running:\n" << Described(left);
    EXPECT_NE(access((home + "/.dbus").c_str(), F_OK), 0) << "written under HOME: .dbus";
}

// A user who asks for a bus to be started where there is none
// (DBUS_SESSION_BUS_ADDRESS=autolaunch:) gets one: SDL2 beneath the
// compatibility library has libdbus start it through dbus-launch as SDL
// starts. What that starts, and the bus it leaves running (the test's to
// end), must get the user's environment, not the program's setting for its
// own start.
TEST_F(OnDesktop, SdlsChildrenGetTheUsersEnvironment)
{
    const std::string home = desktop.folder + "/home";
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    Launch({}, {{"PATH", PathWithProgram("dbus-launch", fakeDbusLaunch)},
                {"HOME", home},
                {"DBUS_SESSION_BUS_ADDRESS", "autolaunch:"},
                {"XDG_RUNTIME_DIR", std::nullopt},
                {"XCOMPOSEFILE", std::nullopt}});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
    const std::vector<pid_t> left = Orphans();
    // The classic library starts no bus.
    EXPECT_EQ(left.empty(), !OnSdl2()) << "left running:\n" << Described(left);
    for (const pid_t pid : left) {
        const std::vector<std::string> environment = EnvironmentOf(pid);
        const auto has = [&](const std::string& beginning) {
            return std::any_of(environment.begin(), environment.end(),
                               [&](const std::string& v) { return v.rfind(beginning, 0) == 0; });
        };
        EXPECT_FALSE(has("XCOMPOSEFILE=")) << Described({pid});
        EXPECT_TRUE(has("DBUS_SESSION_BUS_ADDRESS=autolaunch:")) << Described({pid});
    }
}

// The processes connected to the bus at `address`.
std::vector<pid_t> BusClients(Desktop& desktop, const std::string& address)
{
    const std::string ask =
        "ask() { dbus-send --bus=\"$0\" --print-reply --dest=org.freedesktop.DBus "
        "/org/freedesktop/DBus org.freedesktop.DBus.\"$@\"; }; "
        "for name in $(ask ListNames | sed -n 's/.*string \"\\(:[^\"]*\\)\".*/\\1/p'); do "
        "ask GetConnectionUnixProcessID string:\"$name\" | sed -n 's/.*uint32 //p'; done";
    Process asking = Spawn({"sh", "-c", ask, address}, {}, desktop.folder);
    std::vector<pid_t> clients;
    if (!WaitForExit(asking, changeBound)) {
        Stop(asking);
        return clients;
    }
    std::istringstream pids(ReadFile(asking.outputPath));
    for (pid_t pid = 0; pids >> pid;) {
        clients.push_back(pid);
    }
    return clients;
}

// A user with a session bus keeps it: SDL2 beneath the compatibility
// library joins the bus the user named, or libdbus's own choice where none
// is named, the user bus of a systemd session ($XDG_RUNTIME_DIR/bus).
class WithTheUsersBus : public OnDesktop, public testing::WithParamInterface<bool> {};

TEST_P(WithTheUsersBus, TheProgramJoinsIt)
{
    const bool named = GetParam();
    const std::string runtime = desktop.folder + "/runtime";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    // The desktop's bus, stopped with it.
    const std::string address = StartBus(desktop.sessionBus, {}, runtime, desktop.folder,
                                         named ? "" : "unix:path=" + runtime + "/bus");
    Launch({}, {{"DBUS_SESSION_BUS_ADDRESS", named ? std::optional<std::string>(address)
                                                   : std::nullopt},
                {"XDG_RUNTIME_DIR", named ? std::nullopt : std::optional<std::string>(runtime)}});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    const auto joined = [&] {
        const std::vector<pid_t> clients = BusClients(desktop, address);
        return std::find(clients.begin(), clients.end(), program.pid) != clients.end();
    };
    if (OnSdl2()) {
        EXPECT_TRUE(WaitUntil(joined, changeBound)) << "not on the user's bus " << address;
    } else {
        EXPECT_FALSE(joined()) << "the classic library, which uses no bus, is on " << address;
    }
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

INSTANTIATE_TEST_SUITE_P(OnDesktop, WithTheUsersBus, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Named" : "AtTheUserBusSocket";
                         });

// A DISPLAY that leads nowhere: SDL's video subsystem does not start.
class WithoutADisplay : public OnDesktop,
                        public testing::WithParamInterface<std::optional<std::string>> {};

TEST_P(WithoutADisplay, FailsToOpenSdlWithOneLine)
{
    Launch({}, {{"DISPLAY", GetParam()}});
    ExpectFailsWithOneLine("Unable to open SDL: ");
}

INSTANTIATE_TEST_SUITE_P(OnDesktop, WithoutADisplay,
                         testing::Values(std::nullopt, std::optional<std::string>(":99999"),
                                         std::optional<std::string>(""),
                                         std::optional<std::string>("garbage")),
                         [](const testing::TestParamInfo<std::optional<std::string>>& info) {
                             if (!info.param) {
                                 return std::string("Unset");
                             }
                             return info.param->empty() ? std::string("Empty")
                                    : (*info.param)[0] == ':' ? std::string("NoSuchServer")
                                                              : std::string("Garbage");
                         });

TEST_F(OnDesktop, EndsPromptlyWhenTheXServerDies)
{
    Launch();
    ASSERT_TRUE(AwaitWindow());
    ExpectEndsPromptlyWhenTheXServerDies();
}

// Started with standard error, or output and error, closed, as some
// launchers and service managers start programs: the X connections would
// take those descriptors, and whatever is written there (Mesa's verbose
// lines, the line about a lost server) would go into the X stream.
struct ClosedStreams {
    const char* name;
    std::vector<int> closed;
    std::vector<EnvChange> env;
};

void PrintTo(const ClosedStreams& c, std::ostream* out)
{
    *out << c.name;
}

class StartedWithClosedStreams : public OnDesktop,
                                 public testing::WithParamInterface<ClosedStreams> {
protected:
    Window LaunchClosed()
    {
        closedStreams = GetParam().closed;
        Launch({}, GetParam().env);
        return AwaitWindow();
    }
};

TEST_P(StartedWithClosedStreams, EscapeQuitsWithStatusZero)
{
    const Window window = LaunchClosed();
    ASSERT_TRUE(window) << "the program mapped no window";
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

// Status 1, not death by SIGPIPE from a line written into the dead socket.
TEST_P(StartedWithClosedStreams, EndsWithStatusOneWhenTheXServerDies)
{
    ASSERT_TRUE(LaunchClosed()) << "the program mapped no window";
    ExpectEndsPromptlyWhenTheXServerDies();
    EXPECT_EQ(program.signal, 0) << strsignal(program.signal);
}

INSTANTIATE_TEST_SUITE_P(
    OnDesktop, StartedWithClosedStreams,
    testing::Values(ClosedStreams{"Error", {2}, {}},
                    ClosedStreams{"OutputAndError", {1, 2}, {}},
                    ClosedStreams{"ErrorWithMesaTalking", {2}, {{"LIBGL_DEBUG", "verbose"}}}),
    [](const testing::TestParamInfo<ClosedStreams>& info) { return info.param.name; });

// Another client destroys the program's window, as a dying compositor's
// Xwayland or a buggy tool would: the program's next request on it fails
// with a protocol error, and the program must end rather than hang in its
// own teardown.
TEST_F(OnDesktop, EndsWithXlibsErrorWhenItsWindowIsDestroyed)
{
    LaunchWatchingTeardown();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    DestroyWindow(desktop, window);
    ASSERT_TRUE(WaitForExit(program, exitBound))
        << "still running after its window was destroyed, " << CpuSeconds(program.pid)
        << " CPU seconds used";
    EXPECT_EQ(program.status, 1);
    ExpectNoDiagnosticLine(program);
    // One error, told as Xlib tells it, among whatever the program wrote
    // before it, and no SDL teardown after it on the broken window (which
    // would fail again, or spin for ever).
    const std::string errors = ReadFile(program.errorPath);
    const size_t error = errors.find("X Error of failed request:  ");
    ASSERT_NE(error, std::string::npos) << errors;
    if (printsNothing) {
        EXPECT_EQ(error, 0u) << errors;
    }
    // BadDrawable, BadWindow or GLXBadDrawable: whichever request fails first.
    EXPECT_NE(errors.find("Bad", error), std::string::npos) << errors;
    EXPECT_EQ(errors.find("X Error", error + 1), std::string::npos) << errors;
    EXPECT_EQ(errors.find("teardown witness"), std::string::npos) << errors;
}

// A drag source names its own window in every Xdnd message, and SDL2
// beneath the compatibility library answers it there, or reads the types
// it offers from it, without catching errors. A source that exited in the
// middle of a drag leaves a window that is gone: the answer fails, and the
// program must run on.
struct DragMessage {
    const char* name;
    const char* type;
    long second, third; // the values after the source's window
};

void PrintTo(const DragMessage& c, std::ostream* out)
{
    *out << c.name;
}

class FromAGoneDragSource : public OnDesktop, public testing::WithParamInterface<DragMessage> {};

TEST_P(FromAGoneDragSource, RunsOnAndQuitsWithStatusZero)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    const DragMessage& message = GetParam();
    SendClientMessage(desktop, window, message.type, static_cast<long>(GoneWindow(desktop)),
                      message.second, message.third, 0);
    // Time for the answer and the error that comes back for it.
    EXPECT_FALSE(WaitUntil([&] { return !Running(program); }, Milliseconds(1000)))
        << "ended after an " << message.type << " from a client that has gone: "
        << ReadFile(program.errorPath);
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

const long xdndVersion = 5L << 24;

INSTANTIATE_TEST_SUITE_P(
    OnDesktop, FromAGoneDragSource,
    testing::Values(
        // Bit 0: more than three types, listed in the source's XdndTypeList.
        DragMessage{"EnterWithItsTypesOnItsWindow", "XdndEnter", xdndVersion | 1, 0},
        DragMessage{"Position", "XdndPosition", 0, (100L << 16) | 100},
        DragMessage{"Drop", "XdndDrop", 0, 0}),
    [](const testing::TestParamInfo<DragMessage>& info) { return info.param.name; });

// Any client can name in its drag messages what is not there: a window
// that never was, among the ids the X server gave the program itself, or
// types the server has no name for. SDL2 asks the server about them without
// catching errors; the answer fails, and nothing of the program's is broken.
enum class Source { driversWindow, missingAmongTheProgramsIds };

struct NamingMessage {
    const char* name;
    const char* type;
    Source source;
    long second, third; // the values after the source's window
};

void PrintTo(const NamingMessage& c, std::ostream* out)
{
    *out << c.name;
}

class FromAnotherClient : public OnDesktop, public testing::WithParamInterface<NamingMessage> {
protected:
    Window SourceWindow(Source source, Window window)
    {
        return source == Source::driversWindow ? DriverWindow(desktop)
                                               : MissingWindowBeside(window);
    }
};

TEST_P(FromAnotherClient, NamingWhatIsNotThereLeavesItRunning)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    const NamingMessage& message = GetParam();
    const Window source = SourceWindow(message.source, window);
    SendClientMessage(desktop, window, message.type, static_cast<long>(source), message.second,
                      message.third, 0);
    EXPECT_FALSE(WaitUntil([&] { return !Running(program); }, Milliseconds(1000)))
        << "ended after an " << message.type << ": " << ReadFile(program.errorPath);
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

// A drag can pass over the window as soon as it shows, while the program
// still opens it: the start must not take SDL's answer for its own failure.
TEST_P(FromAnotherClient, SentAsTheWindowShowsLeavesTheStartAlone)
{
    Launch();
    Window window = 0;
    WaitUntil([&] {
        window = FindWindowOfProcess(desktop, program.pid);
        return window || !Running(program);
    }, windowBound);
    ASSERT_TRUE(window) << "the program made no window";
    const NamingMessage& message = GetParam();
    const Window source = SourceWindow(message.source, window);
    // Until the caption, which the program sets last as the window opens.
    int sent = 0;
    while (Running(program) && WindowUtf8Name(desktop, window).empty() && sent < 5000) {
        SendClientMessage(desktop, window, message.type, static_cast<long>(source),
                          message.second, message.third, 0);
        ++sent;
    }
    std::cout << sent << " sent before the caption" << std::endl;
    EXPECT_FALSE(WaitUntil([&] { return !Running(program); }, Milliseconds(1000)))
        << "ended after " << sent << " of " << message.type << ": "
        << ReadFile(program.outputPath) << ReadFile(program.errorPath);
    const Window shown = AwaitWindow();
    ASSERT_TRUE(shown);
    Focus(shown);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

INSTANTIATE_TEST_SUITE_P(
    OnDesktop, FromAnotherClient,
    testing::Values(
        NamingMessage{"EnterWithATypeTheServerDoesNotKnow", "XdndEnter", Source::driversWindow,
                      xdndVersion, unknownAtom},
        NamingMessage{"EnterWithItsTypesOnAWindowAmongTheProgramsIds", "XdndEnter",
                      Source::missingAmongTheProgramsIds, xdndVersion | 1, 0},
        NamingMessage{"PositionFromAWindowAmongTheProgramsIds", "XdndPosition",
                      Source::missingAmongTheProgramsIds, 0, (100L << 16) | 100},
        NamingMessage{"DropFromAWindowAmongTheProgramsIds", "XdndDrop",
                      Source::missingAmongTheProgramsIds, 0, 0}),
    [](const testing::TestParamInfo<NamingMessage>& info) { return info.param.name; });

class OnDesktopWithoutGlx : public OnDesktop {
protected:
    DesktopOptions Options() override
    {
        DesktopOptions options;
        options.serverArguments = {"-extension", "GLX"};
        return options;
    }
};

TEST_F(OnDesktopWithoutGlx, FailsToOpenTheScreenSurface)
{
    Launch();
    ExpectFailsWithOneLine("Unable to open screen surface: ");
}

// Kiosks run without a window manager: there is nobody to ask for
// fullscreen, and nobody to give the window focus but the test itself.
class OnDesktopWithoutAWindowManager : public OnDesktop {
protected:
    DesktopOptions Options() override
    {
        DesktopOptions options;
        options.windowManager = false;
        return options;
    }
};

TEST_F(OnDesktopWithoutAWindowManager, F1SwitchesToFullscreenAndBack)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ASSERT_FALSE(CoversTheScreen());
    ExpectF1SwitchesToFullscreenAndBack(window);
}

// A laptop's panel has a list of video modes, where Xvfb's screen has one:
// fullscreen covers the monitor at the mode it has, with or without a
// window manager, and the mode the user chose stays.
class OnAMonitorWithModes : public OnDesktop, public testing::WithParamInterface<bool> {
protected:
    DesktopOptions Options() override
    {
        DesktopOptions options = OnDesktop::Options();
        options.server = XServerProgram::xorgWithModes;
        options.screen = "1920x1080x24";
        options.windowManager = GetParam();
        return options;
    }
};

TEST_P(OnAMonitorWithModes, F1CoversTheMonitorAtItsModeAndComesBack)
{
    const std::vector<Monitor> modes = ActiveModes(desktop.x);
    ASSERT_EQ(modes, std::vector<Monitor>({{0, 0, 1920, 1080}}));
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    PressKey(desktop, XK_F1);
    // The drawable too, where the library has one of its own: the picture
    // is drawn at the monitor's full resolution.
    EXPECT_TRUE(WaitUntil([&] { return FollowedTo(window, 1920, 1080) && CoversTheScreen(); },
                          changeBound))
        << "the program does not cover the monitor with a 1920x1080 window after F1";
    EXPECT_EQ(ActiveModes(desktop.x), modes) << "F1 changed the monitor's mode";
    ASSERT_TRUE(Running(program));

    PressKey(desktop, XK_F1);
    EXPECT_TRUE(WaitUntil([&] { return FollowedTo(window, firstWidth, firstHeight); },
                          changeBound))
        << "the " << firstWidth << "x" << firstHeight << " window is not back after the second F1: "
        << WindowGeometry(desktop, window).width << "x" << WindowGeometry(desktop, window).height;
    EXPECT_EQ(ActiveModes(desktop.x), modes);
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

INSTANTIATE_TEST_SUITE_P(OnDesktop, OnAMonitorWithModes, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithAWindowManager" : "WithoutAWindowManager";
                         });

// Two monitors side by side on one screen: fullscreen is for the one that
// holds most of the window, never the seam between them.
class OnTwoMonitors : public OnDesktop, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        OnDesktop::SetUp();
        SplitIntoTwoMonitors(desktop.x);
    }
    DesktopOptions Options() override
    {
        DesktopOptions options = OnDesktop::Options();
        options.screen = "1920x1080x24";
        options.windowManager = GetParam();
        return options;
    }
    bool Covers(Window window, int x, int width)
    {
        const Area area = ScreenArea(desktop, window);
        return area.x == x && area.y == 0 && area.width == width && area.height == 1080;
    }
    bool InsideOneMonitor(Window window)
    {
        const Area area = ScreenArea(desktop, window);
        return area.x + area.width <= 960 || area.x >= 960;
    }
    std::string Where(Window window)
    {
        const Area area = ScreenArea(desktop, window);
        return std::to_string(area.width) + "x" + std::to_string(area.height) + " at " +
               std::to_string(area.x) + "," + std::to_string(area.y);
    }
};

// Where the window manager leaves the place to the program (or there is
// none), the first window is not centred on the seam.
TEST_P(OnTwoMonitors, TheWindowOpensInsideOneMonitor)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] { return InsideOneMonitor(window); }, changeBound))
        << "the window opened " << Where(window) << ", across the seam at 960";
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

TEST_P(OnTwoMonitors, F1CoversTheMonitorHoldingMostOfTheWindow)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    // The program places a window that opened on the seam once it shows:
    // moved before that, it would be put back.
    ASSERT_TRUE(WaitUntil([&] { return InsideOneMonitor(window); }, changeBound))
        << "the window opened " << Where(window) << ", across the seam at 960";
    Move(desktop, window, 1100, 200);
    ASSERT_TRUE(WaitUntil([&] { return ScreenArea(desktop, window).x >= 960; }, changeBound))
        << "the window did not move onto the right monitor";
    Focus(window);
    PressKey(desktop, XK_F1);
    EXPECT_TRUE(WaitUntil([&] { return Covers(window, 960, 960); }, changeBound))
        << "after F1 the window is " << Where(window) << ", not the right monitor's 960x1080";
    // A tap, as anywhere else: right after the switch no press may be lost.
    // The way back, whose window manager and library answers vary more, is
    // checked on one monitor.
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

// mutter (tried: 43) takes its monitors from the outputs alone, not from
// those XRandR names: under it fullscreen covers the whole screen here.
INSTANTIATE_TEST_SUITE_P(OnDesktop, OnTwoMonitors, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithAWindowManager" : "WithoutAWindowManager";
                         });

} // namespace
