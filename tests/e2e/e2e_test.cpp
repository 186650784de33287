// What every program made from the skeleton does, whatever it draws, on a
// real X server with a real window manager. Every check is what a user
// would see.
#include "on_desktop.h"
#include "screen_modes.h"

#include <X11/keysym.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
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

    Iconify(desktop, window);
    ASSERT_TRUE(WaitUntil([&] { return WindowState(desktop, window) == iconicState; },
                          changeBound)) << "the window manager did not minimise the window";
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

// Without a session bus, SDL2 beneath the compatibility library starts one
// through dbus-launch as SDL starts: that child, and the bus it would leave
// running, must get the user's environment, not the program's setting for
// its own start. A dbus-launch of the test's own records what it got.
TEST_F(OnDesktop, SdlsChildrenGetTheUsersEnvironment)
{
    if (access("/usr/bin/dbus-launch", X_OK) == 0) {
        GTEST_SKIP() << "libdbus would start the installed dbus-launch, whose bus outlives the test";
    }
    const std::string bin = desktop.folder + "/bin";
    const std::string witness = desktop.folder + "/dbus-launch.env";
    ASSERT_EQ(mkdir(bin.c_str(), 0755), 0);
    std::ofstream(bin + "/dbus-launch") << "#!/bin/sh\nenv > '" << witness << "'\nexit 1\n";
    ASSERT_EQ(chmod((bin + "/dbus-launch").c_str(), 0755), 0);
    const char* path = getenv("PATH");
    Launch({}, {{"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")},
                {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                {"XCOMPOSEFILE", std::nullopt}});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    // The classic library starts no bus.
    if (library.rfind("compat", 0) == 0) {
        EXPECT_TRUE(WaitUntil([&] { return !ReadFile(witness).empty(); }, changeBound))
            << "dbus-launch was not started";
    }
    EXPECT_EQ(ReadFile(witness).find("XCOMPOSEFILE"), std::string::npos) << ReadFile(witness);
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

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
