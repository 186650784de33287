/*
 * Runs the program under test in a nested compositor session, once for each Setting, and gives
 * tests their input, quit and CPU helpers. SetUp starts the session, Launch spawns the program in
 * it, and TearDown stops the program before the session. The helpers act on the shared `session`
 * and `program`, so a test calls Launch before them.
 */
#include "on_nested.h"

#include <X11/keysym.h>

#include <iostream>

namespace {

std::string Tail(const std::string& path)
{
    const std::string text = ReadFile(path);
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

} // namespace

void PrintTo(const Setting& setting, std::ostream* out)
{
    *out << setting.name;
}

std::string SettingName(const testing::TestParamInfo<Setting>& info)
{
    return info.param.name;
}

// Order matters: the tests that end the compositor during start-up run on the first entry alone.
// The names become part of test names, where googletest takes no dots, hence 1_5 below for scale
// 1.5.
const std::vector<Setting> nestedSettings = {
    {"WestonNatively", Compositor::weston, true},
    {"WestonThroughXwayland", Compositor::weston, false},
    {"KwinNatively", Compositor::kwin, true},
    {"KwinThroughXwayland", Compositor::kwin, false},
    {"MutterNatively", Compositor::mutter, true},
    {"MutterThroughXwayland", Compositor::mutter, false},
};

const std::vector<Setting> hidpiSettings = {
    {"WestonAtScale2Natively", Compositor::weston, true, 2},
    {"WestonAtScale2ThroughXwayland", Compositor::weston, false, 2},
    {"KwinAtScale1_5Natively", Compositor::kwin, true, 1.5},
    {"KwinAtScale1_5ThroughXwayland", Compositor::kwin, false, 1.5},
};

void OnNestedCompositor::SetUp()
{
    std::cout << "SDL 1.2 library: " << library << std::endl;
    RecordProperty("sdl_library", library);
    ASSERT_FALSE(programPath.empty()) << "no --program given";
    // Matches only a prefix, so the default "installed" skips the native settings. TearDown still
    // runs after a skip, and finds no session folder to stop.
    if (GetParam().native && library.rfind("compat", 0) != 0) {
        GTEST_SKIP() << "the classic library has no Wayland driver";
    }
    session.scale = GetParam().scale;
    StartSession();
}

// Apart from SetUp, so that a test can start a new session after stopping the last.
void OnNestedCompositor::StartSession()
{
    StartNestedSession(session, GetParam().compositor);
    if (!GetParam().native) {
        StartXwayland(session);
    }
}

void OnNestedCompositor::TearDown()
{
    if (HasFailure() && program.pid > 0) {
        std::cout << "program stdout:\n" << ReadFile(program.outputPath)
                  << "program stderr:\n" << ReadFile(program.errorPath)
                  << "compositor stderr (end):\n" << Tail(session.compositorProcess.errorPath)
                  << std::endl;
    }
    Stop(program);
    if (!session.desktop.folder.empty()) {
        EXPECT_TRUE(StopNestedSession(session))
            << "a process the compositor started outlived it";
    }
}

void OnNestedCompositor::Launch()
{
    std::vector<EnvChange> env = {{"SDL_VIDEODRIVER", std::nullopt},
                                  {"SDL12COMPAT_OPENGL_SCALING", std::nullopt}};
    if (GetParam().native) {
        env.push_back({"DISPLAY", std::nullopt});
    }
    const std::vector<EnvChange> runtime = ProgramRuntime();
    env.insert(env.end(), runtime.begin(), runtime.end());
    program = SpawnInNestedSession(session, ProgramCommand(), env);
}

void OnNestedCompositor::PressInWindow(const Area& window,
                                       const std::vector<unsigned long>& keysyms)
{
    const Picture output = OutputPicture(session);
    // An Area of zero width, as AwaitWindow leaves it on kwin, means the middle of the output.
    // Otherwise x = 100 and width = 640 give a click at 420.
    const int x = window.width ? window.x + window.width / 2 : output.width / 2;
    const int y = window.width ? window.y + window.height / 2 : output.height / 2;
    ClickOutput(session, x, y);
    PressKeys(session, keysyms);
}

void OnNestedCompositor::QuitWithEscape(const Area& window)
{
    // Clicks and presses again after every 2 s without an exit, until exitBound. The result is
    // dropped because ExpectQuitsCleanly reports a program still running.
    WaitUntil([&] {
        PressInWindow(window, {XK_Escape});
        return WaitForExit(program, Milliseconds(2000));
    }, exitBound);
    ExpectQuitsCleanly();
}

void OnNestedCompositor::ExpectQuitsCleanly()
{
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    ExpectEndedCleanly(program);
}

double OnNestedCompositor::CpuOver(Milliseconds interval)
{
    const double before = CpuSeconds(program.pid);
    std::this_thread::sleep_for(interval);
    return CpuSeconds(program.pid) - before;
}
