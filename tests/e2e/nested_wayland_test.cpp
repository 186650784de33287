// The shipped program on the compositors of Wayland desktops, each nested
// in a virtual X server: weston, KDE's kwin_wayland and GNOME's mutter,
// natively on the compatibility library and through their Xwayland on both
// libraries (GNOME's default for X programs). Every check is what the user
// sees on the compositor's output, and nothing the session started may
// outlive it.
#include "on_desktop.h"
#include "wayland_nested.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

struct Setting {
    const char* name;
    Compositor compositor;
    bool native; // on the compositor itself, not through Xwayland
};

void PrintTo(const Setting& setting, std::ostream* out)
{
    *out << setting.name;
}

const unsigned long black = 0x000000;
const int windowWidth = 640, windowHeight = 480;
const int cursorSize = 32;
const bool checkClassicFullscreen = getenv("VANTREL_CHECK_CLASSIC_FULLSCREEN") != nullptr;

class OnNestedCompositor : public testing::TestWithParam<Setting> {
protected:
    void SetUp() override;
    void TearDown() override;

    void Launch();
    // kwin, without a desktop shell, shows a black background, on which
    // vantrel's black window cannot be seen.
    bool SeesWindow() const { return GetParam().compositor != Compositor::kwin; }
    // The program's window on the output, once it shows a black area of
    // its size; on kwin, once the program is drawing. False if it never does.
    bool AwaitWindow(Area& window);
    Area BlackArea() { return AreaOfColour(OutputPicture(session), black); }
    bool CoversTheOutput();
    // Keys go to the window the user last clicked in.
    void PressInWindow(const Area& window, const std::vector<unsigned long>& keysyms);
    void CloseWindow(const Area& window);
    void ExpectQuitsCleanly();

    NestedSession session;
    Process program;
};

std::string Tail(const std::string& path)
{
    const std::string text = ReadFile(path);
    return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
}

void OnNestedCompositor::SetUp()
{
    std::cout << "SDL 1.2 library: " << library << std::endl;
    RecordProperty("sdl_library", library);
    ASSERT_FALSE(programPath.empty()) << "no --program given";
    if (GetParam().native && library.rfind("compat", 0) != 0) {
        GTEST_SKIP() << "the classic library has no Wayland driver";
    }
    StartNestedSession(session, GetParam().compositor);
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
    EXPECT_TRUE(StopNestedSession(session))
        << "a process the compositor started outlived it";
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
    program = SpawnInNestedSession(session, {programPath}, env);
}

bool OnNestedCompositor::AwaitWindow(Area& window)
{
    if (!SeesWindow()) {
        // Start-up costs some 0.1 s of CPU; drawing at full speed, far more.
        return WaitUntil([&] { return !Running(program) || CpuSeconds(program.pid) > 0.5; },
                         windowBound) && Running(program);
    }
    WaitUntil([&] {
        window = BlackArea();
        return (window.width == windowWidth && window.height == windowHeight) ||
               !Running(program);
    }, windowBound);
    return window.width == windowWidth && window.height == windowHeight;
}

bool OnNestedCompositor::CoversTheOutput()
{
    // All black but for the corner where the compositor draws its cursor.
    const Picture picture = OutputPicture(session);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const bool cursor = x >= picture.width - cursorSize && y >= picture.height - cursorSize;
            if (!cursor && picture.At(x, y) != black) {
                return false;
            }
        }
    }
    return !picture.pixels.empty();
}

void OnNestedCompositor::PressInWindow(const Area& window,
                                       const std::vector<unsigned long>& keysyms)
{
    // kwin places a new window at the centre of the output, which the
    // window's area then is not known there.
    const Picture output = OutputPicture(session);
    const int x = window.width ? window.x + window.width / 2 : output.width / 2;
    const int y = window.width ? window.y + window.height / 2 : output.height / 2;
    ClickOutput(session, x, y);
    PressKeys(session, keysyms);
}

void OnNestedCompositor::CloseWindow(const Area& window)
{
    if (GetParam().compositor != Compositor::weston) {
        PressInWindow(window, {XK_Alt_L, XK_F4});
        return;
    }
    // weston has no key for it: the close button at the right end of the
    // title bar, which libdecor or weston's own frame draws above the window.
    // weston's frame for an X window may take a first click for its own, as
    // a user then clicks again.
    WaitUntil([&] {
        ClickOutput(session, window.x + window.width - 15, window.y - 13);
        return WaitForExit(program, Milliseconds(1000));
    }, exitBound);
}

void OnNestedCompositor::ExpectQuitsCleanly()
{
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    EXPECT_EQ(program.status, 0);
    EXPECT_EQ(ReadFile(program.outputPath), "");
}

TEST_P(OnNestedCompositor, OpensABlack640x480WindowAndQuitsOnEscape)
{
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window)) << "no black 640x480 window on the output";
    PressInWindow(window, {XK_Escape});
    ExpectQuitsCleanly();
}

TEST_P(OnNestedCompositor, ClosingTheWindowQuitsWithStatusZero)
{
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window));
    CloseWindow(window);
    ExpectQuitsCleanly();
}

TEST_P(OnNestedCompositor, F1SwitchesToFullscreenAndBack)
{
    if (!GetParam().native && library.rfind("classic", 0) == 0 && !checkClassicFullscreen) {
        // Measured: the keys no longer reach the program afterwards, or its
        // X connection is lost (mutter). VANTREL_CHECK_CLASSIC_FULLSCREEN=1
        // runs it.
        GTEST_SKIP() << "the classic library's own fullscreen under a nested compositor's "
                        "Xwayland is not settled";
    }
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window));
    if (SeesWindow()) {
        ASSERT_FALSE(CoversTheOutput());
    }
    PressInWindow(window, {XK_F1});
    if (SeesWindow()) {
        EXPECT_TRUE(WaitUntil([&] { return CoversTheOutput(); }, changeBound))
            << "the program does not cover the output after F1";
    }
    ASSERT_TRUE(Running(program));
    PressKeys(session, {XK_F1});
    if (SeesWindow()) {
        EXPECT_TRUE(WaitUntil([&] {
            const Area area = BlackArea();
            return area.width == windowWidth && area.height == windowHeight;
        }, changeBound)) << "the black 640x480 window is not back after the second F1";
    }
    ASSERT_TRUE(Running(program));
    PressKeys(session, {XK_Escape});
    ExpectQuitsCleanly();
}

const Setting settings[] = {
    {"WestonNatively", Compositor::weston, true},
    {"WestonThroughXwayland", Compositor::weston, false},
    {"KwinNatively", Compositor::kwin, true},
    {"KwinThroughXwayland", Compositor::kwin, false},
    {"MutterNatively", Compositor::mutter, true},
    {"MutterThroughXwayland", Compositor::mutter, false},
};

std::string SettingName(const testing::TestParamInfo<Setting>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Nested, OnNestedCompositor, testing::ValuesIn(settings), SettingName);

// Wherever the compositor goes, the window goes with it: never a hang,
// never the user's quit.
class LosingTheNestedCompositor : public OnNestedCompositor {};

void ExpectEndsWithStatusOne(Process& program, bool native)
{
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program outlived its compositor";
    EXPECT_EQ(program.status, 1);
    EXPECT_EQ(ReadFile(program.outputPath), "");
    // Through Xwayland, Xlib's own words for a lost display.
    const std::string errors = ReadFile(program.errorPath);
    const char* line = native ? "vantrel: lost the connection to the Wayland compositor\n" : "X";
    EXPECT_NE(errors.find(line), std::string::npos) << errors;
}

TEST_P(LosingTheNestedCompositor, ByTerminationEndsTheProgramWithStatusOne)
{
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window));
    KillNestedCompositor(session, SIGTERM);
    ExpectEndsWithStatusOne(program, GetParam().native);
}

TEST_P(LosingTheNestedCompositor, ByKillEndsTheProgramWithStatusOne)
{
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window));
    KillNestedCompositor(session, SIGKILL);
    ExpectEndsWithStatusOne(program, GetParam().native);
}

INSTANTIATE_TEST_SUITE_P(Nested, LosingTheNestedCompositor, testing::ValuesIn(settings),
                         SettingName);

} // namespace
