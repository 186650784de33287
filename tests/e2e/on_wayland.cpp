/*
 * Runs the program under test inside a Wayland session of its own and checks how it shows there.
 * Begin records the route and starts the session, Launch spawns the program with an environment
 * built in layers, and the window checks then poll the compositor by the program's caption. Launch
 * relies on the route and session that Begin has set. TearDown stops both whatever the outcome.
 */
#include "on_wayland.h"

#include <iostream>

const Route throughXwayland = {"ThroughXwayland", false, {}};
const Route natively = {"Natively", true, {{"DISPLAY", std::nullopt}}};

void PrintTo(const Route& route, std::ostream* out)
{
    *out << route.name;
}

const std::vector<ScaledRoute> hidpiRoutes = {
    {"Scale2Natively", natively, 2},
    {"Scale2ThroughXwayland", throughXwayland, 2},
    {"Scale1_5Natively", natively, 1.5},
    {"Scale1_5ThroughXwayland", throughXwayland, 1.5},
};

void PrintTo(const ScaledRoute& scaled, std::ostream* out)
{
    *out << scaled.name;
}

std::string ScaledRouteName(const testing::TestParamInfo<ScaledRoute>& info)
{
    return info.param.name;
}

void InWaylandSession::Begin(const Route& chosen, double scale, const std::string& outputSize)
{
    route = chosen;
    std::cout << "SDL 1.2 library: " << library << std::endl;
    RecordProperty("sdl_library", library);
    ASSERT_FALSE(programPath.empty()) << "no --program given";
    // A match at position 0 only, so this asks whether the library's name starts with "compat".
    // The skip returns before the session starts, yet googletest still runs TearDown.
    if (route.native && library.rfind("compat", 0) != 0) {
        GTEST_SKIP() << "the classic library has no Wayland driver";
    }
    session.scale = scale;
    session.outputSize = outputSize;
    StartWaylandSession(session);
}

void InWaylandSession::TearDown()
{
    // The output is gathered while the session's files are still in use, before the stops below; a
    // pid of 0 means nothing was launched.
    if (HasFailure() && program.pid > 0) {
        std::cout << "program stdout:\n" << ReadFile(program.outputPath)
                  << "program stderr:\n" << ReadFile(program.errorPath)
                  << "compositor stderr (end):\n"
                  << ReadFile(session.compositor.errorPath).substr(0, 4000) << std::endl;
    }
    Stop(program);
    StopWaylandSession(session);
}

void InWaylandSession::Launch(const std::vector<EnvChange>& env)
{
    // As in a Wayland desktop session: both displays are named, and the
    // route takes the X one away where the program is to go without it.
    std::vector<EnvChange> all = {
        {"DISPLAY", session.xDisplay},
        {"SDL_VIDEODRIVER", std::nullopt},
        {"SDL12COMPAT_OPENGL_SCALING", std::nullopt},
    };
    const std::vector<EnvChange> runtime = ProgramRuntime();
    // Order matters: the route's removal of DISPLAY has to follow the value set above, and the
    // test's own changes come last.
    all.insert(all.end(), runtime.begin(), runtime.end());
    all.insert(all.end(), route.env.begin(), route.env.end());
    all.insert(all.end(), env.begin(), env.end());
    program = SpawnInSession(session, ProgramCommand(), all);
}

WaylandWindow InWaylandSession::AwaitWindow()
{
    WaylandWindow window;
    WaitUntil([&] {
        window = FindWaylandWindow(session, caption);
        // A program that has ended stops the wait too, so an early crash does not cost the whole
        // windowBound; the last look is what gets returned.
        return window.found || !Running(program);
    }, windowBound);
    return window;
}

bool InWaylandSession::WindowAllBlack()
{
    const WaylandWindow window = FindWaylandWindow(session, caption);
    // False also when there is no window, so it does not by itself mean that something was drawn.
    return window.found && AreaAllBlack(session, window);
}

void InWaylandSession::ExpectShownWindowedResizedAndFullscreen(
    const std::function<testing::AssertionResult(const WaylandWindow&)>& shows, int width,
    int height)
{
    Launch();
    ASSERT_TRUE(AwaitWindow().found);
    const auto window = [&] { return FindWaylandWindow(session, caption); };
    EXPECT_TRUE(shows(window())) << "windowed";
    ASSERT_TRUE(SwayCommand(session, "[title=\"^" + caption + "$\"] resize set " +
                                         std::to_string(width) + " " + std::to_string(height)));
    // Only the width is awaited: a width equal to the present one would pass at once, before any
    // resize.
    EXPECT_TRUE(WaitUntil([&] { return window().width == width; }, changeBound));
    EXPECT_TRUE(shows(window())) << "resized";
    TypeKey(session, "F1");
    EXPECT_TRUE(WaitUntil([&] { return window().fullscreen; }, changeBound));
    EXPECT_TRUE(shows(OutputArea(session))) << "fullscreen";
    QuitWithEscape();
}

void InWaylandSession::QuitWithEscape()
{
    TypeKey(session, "Escape");
    ExpectQuitsCleanly();
}

void InWaylandSession::ExpectQuitsCleanly()
{
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    ExpectEndedCleanly(program);
}
