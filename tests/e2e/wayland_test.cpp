// The shipped program on a headless Wayland compositor, through Xwayland on
// both SDL 1.2 libraries and natively on the compatibility library. Every
// check is what a user of a Wayland desktop would see.
#include "on_wayland.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

namespace {

const std::string windowCriteria = "[title=\"^Vantrel 0$\"] ";

std::string RouteName(const testing::TestParamInfo<Route>& info)
{
    return info.param.name;
}

TEST_P(OnWayland, OpensABlack640x480WindowAndQuitsOnEscape)
{
    Launch();
    const WaylandWindow window = AwaitWindow();
    ASSERT_TRUE(window.found) << "the compositor shows no window titled \"" << caption << "\"";
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 480);
    EXPECT_TRUE(WaitUntil([&] { return WindowAllBlack(); }, changeBound))
        << "some pixel of the window is not black";
    TypeKey(session, "Escape");
    ExpectQuitsCleanly();
}

TEST_P(OnWayland, ClosingTheWindowQuitsWithStatusZero)
{
    Launch();
    ASSERT_TRUE(AwaitWindow().found);
    ASSERT_TRUE(SwayCommand(session, windowCriteria + "kill"));
    ExpectQuitsCleanly();
}

TEST_P(OnWayland, F1SwitchesToFullscreenAndBack)
{
    Launch();
    ASSERT_TRUE(AwaitWindow().found);
    const WaylandWindow output = OutputArea(session);
    ASSERT_TRUE(output.found);
    // The bare output around the window is grey, so a black output means
    // the program covers all of it.
    ASSERT_FALSE(AreaAllBlack(session, output));

    // What the user sees is what counts: the classic library covers the
    // screen with a window of its own, one that sway does not manage.
    TypeKey(session, "F1");
    EXPECT_TRUE(WaitUntil([&] { return AreaAllBlack(session, output); }, changeBound))
        << "the program does not cover the output after F1";
    ASSERT_TRUE(Running(program));

    TypeKey(session, "F1");
    EXPECT_TRUE(WaitUntil([&] {
        const WaylandWindow window = FindWaylandWindow(session, caption);
        return !window.fullscreen && window.width == 640 && window.height == 480 &&
               !AreaAllBlack(session, output) && WindowAllBlack();
    }, changeBound)) << "the black 640x480 window is not back after the second F1";
    ASSERT_TRUE(Running(program));

    TypeKey(session, "Escape");
    ExpectQuitsCleanly();
}

TEST_P(OnWayland, FollowsAResize)
{
    Launch();
    ASSERT_TRUE(AwaitWindow().found);
    ASSERT_TRUE(SwayCommand(session, windowCriteria + "resize set 800 600"));
    EXPECT_TRUE(WaitUntil([&] {
        const WaylandWindow window = FindWaylandWindow(session, caption);
        return window.width == 800 && window.height == 600 && WindowAllBlack();
    }, changeBound)) << "the window did not become a black 800x600";
    ASSERT_TRUE(Running(program));
    TypeKey(session, "Escape");
    ExpectQuitsCleanly();
}

// Mesa's software driver crashing as the window's context is made (as under
// a memory limit): on a compositor that answers, the crash is the
// libraries' own, and the program ends with its line for it at once, not
// held for the seconds a lost compositor is given to close the program's
// connections.
TEST_P(OnWayland, ADriverCrashingAsTheWindowOpensEndsAtOnceWithTheLine)
{
    Launch({{"LIBGL_DRIVERS_PATH", OnDesktop::TestFolder() + "/crashing_driver"}});
    ASSERT_TRUE(WaitUntil(
        [&] { return ReadFile(program.errorPath).find("crashing_driver: crashing") != std::string::npos; },
        changeBound))
        << ReadFile(program.errorPath);
    const auto crashed = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end after its crash";
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - crashed).count();
    std::cout << "ended " << seconds * 1000 << " ms after the crash" << std::endl;
    EXPECT_LT(seconds, 4.0) << "the crash was held before its line";
    EXPECT_EQ(program.status, 1);
    EXPECT_EQ(ReadFile(program.outputPath),
              "Unable to open screen surface: the libraries crashed (SIGSEGV)\n");
}

INSTANTIATE_TEST_SUITE_P(Wayland, OnWayland, testing::Values(throughXwayland, natively),
                         RouteName);

const char* const compositorLost = "vantrel: lost the connection to the Wayland compositor\n";

// Wherever the compositor goes, the window goes with it: the program must
// not report that as the user's quit.
struct Loss {
    const char* name;
    Route route;
    int signal;
    const char* line; // what standard error holds
};

void PrintTo(const Loss& loss, std::ostream* out)
{
    *out << loss.name;
}

class LosingTheCompositor : public InWaylandSession, public testing::WithParamInterface<Loss> {
protected:
    void SetUp() override { Begin(GetParam().route); }
};

TEST_P(LosingTheCompositor, EndsTheProgramWithStatusOneAndALine)
{
    Launch();
    ASSERT_TRUE(AwaitWindow().found);
    KillCompositor(session, GetParam().signal);
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program outlived its compositor";
    EXPECT_EQ(program.status, 1);
    EXPECT_EQ(ReadFile(program.outputPath), "");
    const std::string errors = ReadFile(program.errorPath);
    EXPECT_NE(errors.find(GetParam().line), std::string::npos) << errors;
}

// Before the table of losses and the hidden window's ends.

INSTANTIATE_TEST_SUITE_P(
    Wayland, LosingTheCompositor,
    // Through Xwayland the loss may show first as a failed request, which
    // Xlib reports in its own words.
    testing::Values(Loss{"XwaylandKilled", throughXwayland, SIGKILL, "X"},
                    Loss{"NativeKilled", natively, SIGKILL, compositorLost},
                    Loss{"NativeTerminated", natively, SIGTERM, compositorLost}),
    [](const testing::TestParamInfo<Loss>& info) { return info.param.name; });

// Hidden natively on the compositor, the program learns it only from the
// frame callbacks the compositor stops answering: it must sleep then, and
// draw again at once when shown. On sway a window moved to the scratchpad
// is hidden without the client being told.
class Hidden : public InWaylandSession {
protected:
    void SetUp() override { Begin(natively); }

    // Starts the program and hides its window; true once it sleeps.
    bool LaunchHidden()
    {
        Launch();
        if (!AwaitWindow().found || !WaitUntil([&] { return WindowAllBlack(); }, changeBound)) {
            ADD_FAILURE() << "no black window came up";
            return false;
        }
        if (!SwayCommand(session, windowCriteria + "move scratchpad")) {
            ADD_FAILURE() << "sway did not hide the window";
            return false;
        }
        // Waiting on the compositor with a timeout (SDL2's swap, for the
        // frame a hidden window never gets) or starved of the CPU, it has no
        // wake-ups either: it must be in a sleep that only an event ends.
        if (!WaitUntil([&] { return SleepsThrough(program.pid, Milliseconds(300)); },
                       changeBound)) {
            ADD_FAILURE() << "the program does not settle into sleep while hidden";
            return false;
        }
        return true;
    }
};

TEST_F(Hidden, SleepsAndDrawsAgainWhenShown)
{
    ASSERT_TRUE(LaunchHidden());
    const long wakeUps = WakeUpsOver(program.pid, Milliseconds(3000));
    std::cout << "wake-ups over 3 s hidden: " << wakeUps << std::endl;
    EXPECT_LE(wakeUps, 3);
    ASSERT_TRUE(SwayCommand(session, windowCriteria + "scratchpad show"));
    // Drawing at full speed, it waits on the compositor many times a second.
    EXPECT_TRUE(WaitUntil([&] { return WakeUpsOver(program.pid, Milliseconds(300)) > 30; },
                          changeBound))
        << "the program does not draw again once shown";
    TypeKey(session, "Escape");
    ExpectQuitsCleanly();
}

// Every way out of the sleep works.
struct HiddenEnd {
    const char* name;
    void (*end)(WaylandSession& session, Process& program);
    int status;
    const char* errors; // what standard error holds
};

void PrintTo(const HiddenEnd& end, std::ostream* out)
{
    *out << end.name;
}

class HiddenEnded : public Hidden, public testing::WithParamInterface<HiddenEnd> {};

TEST_P(HiddenEnded, EndsPromptly)
{
    ASSERT_TRUE(LaunchHidden());
    GetParam().end(session, program);
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the hidden program did not end";
    EXPECT_EQ(program.status, GetParam().status);
    EXPECT_EQ(ReadFile(program.outputPath), "");
    EXPECT_NE(ReadFile(program.errorPath).find(GetParam().errors), std::string::npos)
        << ReadFile(program.errorPath);
}

INSTANTIATE_TEST_SUITE_P(
    Wayland, HiddenEnded,
    testing::Values(
        HiddenEnd{"Closed",
                  [](WaylandSession& session, Process& /*program*/) {
                      SwayCommand(session, windowCriteria + "kill");
                  },
                  0, ""},
        HiddenEnd{"Interrupted",
                  [](WaylandSession& /*session*/, Process& program) { SignalProcess(program.pid, SIGINT); },
                  0, ""},
        HiddenEnd{"Terminated",
                  [](WaylandSession& /*session*/, Process& program) { SignalProcess(program.pid, SIGTERM); },
                  0, ""},
        HiddenEnd{"CompositorKilled",
                  [](WaylandSession& session, Process& /*program*/) {
                      KillCompositor(session, SIGKILL);
                  },
                  1, compositorLost}),
    [](const testing::TestParamInfo<HiddenEnd>& info) { return info.param.name; });

// Natively, whatever DISPLAY says, as long as no X server answers there;
// and a driver the user chose is the user's, even one that cannot work.
struct Start {
    const char* name;
    std::vector<EnvChange> env;
    bool opens;
};

void PrintTo(const Start& start, std::ostream* out)
{
    *out << start.name;
}

class StartingWithoutX : public InWaylandSession, public testing::WithParamInterface<Start> {
protected:
    void SetUp() override { Begin(natively); }
};

TEST_P(StartingWithoutX, TakesTheCompositorUnlessTheUserChoseADriver)
{
    Launch(GetParam().env);
    if (!GetParam().opens) {
        ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
        EXPECT_EQ(program.status, 1);
        EXPECT_EQ(ReadFile(program.outputPath).rfind("Unable to open SDL: ", 0), 0u)
            << ReadFile(program.outputPath);
        return;
    }
    ASSERT_TRUE(AwaitWindow().found) << ReadFile(program.outputPath);
    EXPECT_TRUE(WaitUntil([&] { return WindowAllBlack(); }, changeBound));
    ASSERT_TRUE(SwayCommand(session, windowCriteria + "kill"));
    ExpectQuitsCleanly();
}

INSTANTIATE_TEST_SUITE_P(
    Wayland, StartingWithoutX,
    testing::Values(Start{"NoSuchXServer", {{"DISPLAY", ":99999"}}, true},
                    Start{"EmptyDisplay", {{"DISPLAY", ""}}, true},
                    Start{"UserChoseX11", {{"SDL_VIDEODRIVER", "x11"}}, false}),
    [](const testing::TestParamInfo<Start>& info) { return info.param.name; });

// HiDPI laptops' panels, 1920x1080 at scales 1.5 and 2. Through Xwayland
// the window's fullscreen size reaches the program by more than one
// configure, and a switch that settled at a size from before it would leave
// part of the output uncovered (seen at 1.5): F1 again and again, both ways.
struct Scaled {
    const char* name;
    Route route;
    double scale;
    int tries;
};

void PrintTo(const Scaled& scaled, std::ostream* out)
{
    *out << scaled.name;
}

class OnScaledSway : public InWaylandSession, public testing::WithParamInterface<Scaled> {
protected:
    void SetUp() override { Begin(GetParam().route, GetParam().scale, "1920x1080"); }
};

TEST_P(OnScaledSway, F1FillsTheOutputEveryTime)
{
    Launch();
    ASSERT_TRUE(AwaitWindow().found);
    const WaylandWindow output = OutputArea(session);
    ASSERT_TRUE(output.found);
    const int tries = GetParam().tries;
    int filled = 0;
    for (int i = 0; i < tries && Running(program); ++i) {
        TypeKey(session, "F1");
        // Settled: black all over for a while, not only for a moment.
        const bool covered = WaitUntil([&] { return AreaAllBlack(session, output); }, changeBound);
        std::this_thread::sleep_for(Milliseconds(300));
        if (covered && AreaAllBlack(session, output)) {
            ++filled;
        } else {
            std::cout << "F1 " << 2 * i + 1 << " left part of the output uncovered" << std::endl;
        }
        TypeKey(session, "F1");
        ASSERT_TRUE(WaitUntil([&] {
            const WaylandWindow window = FindWaylandWindow(session, caption);
            return !window.fullscreen && window.width == 640 && window.height == 480;
        }, changeBound)) << "the 640x480 window is not back after F1 " << 2 * i + 2;
    }
    EXPECT_EQ(filled, tries) << "the program left part of the output uncovered";
    TypeKey(session, "Escape");
    ExpectQuitsCleanly();
}

INSTANTIATE_TEST_SUITE_P(
    Wayland, OnScaledSway,
    testing::Values(Scaled{"ThroughXwayland", throughXwayland, 1.5, 20},
                    Scaled{"Natively", natively, 1.5, 20},
                    Scaled{"Scale2ThroughXwayland", throughXwayland, 2, 5},
                    Scaled{"Scale2Natively", natively, 2, 5}),
    [](const testing::TestParamInfo<Scaled>& info) { return info.param.name; });

} // namespace
