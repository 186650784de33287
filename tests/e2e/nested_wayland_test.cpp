// The shipped program on the compositors of Wayland desktops, each nested
// in a virtual X server: weston, KDE's kwin_wayland and GNOME's mutter,
// natively on the compatibility library and through their Xwayland on both
// libraries (GNOME's default for X programs). Every check is what the user
// sees on the compositor's output, and nothing the session started may
// outlive it.
#include "on_nested.h"

#include <X11/keysym.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {

const unsigned long black = 0x000000;
const int windowWidth = 640, windowHeight = 480;
const int cursorSize = 32;

// vantrel's window is black all over.
class OnCompositor : public OnNestedCompositor {
protected:
    // kwin, without a desktop shell, shows a black background, on which
    // vantrel's black window cannot be seen.
    bool SeesWindow() const { return GetParam().compositor != Compositor::kwin; }
    // The black 640x480 window, in the output's pixels at its scale; an X
    // window scaled up with a blur shows a pixel less at each side.
    bool Windowed(const Area& area) const
    {
        const int blur = GetParam().scale > 1 && !GetParam().native ? 2 : 0;
        return std::abs(area.width - std::lround(windowWidth * GetParam().scale)) <= blur &&
               std::abs(area.height - std::lround(windowHeight * GetParam().scale)) <= blur;
    }
    // The program's window on the output, once it shows a black area of
    // its size; on kwin, once the program is drawing. False if it never does.
    bool AwaitWindow(Area& window);
    Area BlackArea() { return AreaOfColour(OutputPicture(session), black); }
    bool CoversTheOutput();
    bool DrawsSteadily();
    void CloseWindow(const Area& window);
};

bool OnCompositor::AwaitWindow(Area& window)
{
    if (!SeesWindow()) {
        // Once it draws, frame after frame, its window is up: through
        // Xwayland, once its X window is mapped too. A program paced by a
        // loaded compositor, or starved of the CPU, may take little time on
        // it while it draws.
        const bool throughX = !GetParam().native;
        return WaitUntil([&] {
            return !Running(program) ||
                   ((!throughX || XClientWindowGeometry(session, program.pid).viewable) &&
                    DrawsSteadily());
        }, windowBound) && Running(program);
    }
    WaitUntil([&] {
        window = BlackArea();
        return Windowed(window) || !Running(program);
    }, windowBound);
    return Windowed(window);
}

bool OnCompositor::CoversTheOutput()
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

// Drawing wakes the program in every interval, however slowly a loaded
// compositor takes its frames (and with them the pace of the swaps); a
// program woken by the keys that restored it and asleep again does not.
bool OnCompositor::DrawsSteadily()
{
    for (int interval = 0; interval < 3; ++interval) {
        if (WakeUpsOver(program.pid, Milliseconds(300)) < 5) {
            return false;
        }
    }
    return true;
}

void OnCompositor::CloseWindow(const Area& window)
{
    if (GetParam().compositor != Compositor::weston) {
        PressInWindow(window, {XK_Alt_L, XK_F4});
        return;
    }
    // weston has no key for it. An X window's close button is weston's own
    // frame's, which on a loaded machine may draw a click on it and still
    // not act, however many follow (weston's fault, not the program's): its
    // close request is sent the way the frame sends it.
    if (!GetParam().native) {
        EXPECT_TRUE(AskXClientToClose(session, program.pid)) << "no X window of the program";
        return;
    }
    // Natively, the close button libdecor draws at the right end of the
    // title bar, above the window.
    WaitUntil([&] {
        ClickOutput(session, window.x + window.width - 15, window.y - 13);
        return WaitForExit(program, Milliseconds(1000));
    }, exitBound);
}

TEST_P(OnCompositor, OpensABlack640x480WindowAndQuitsOnEscape)
{
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window)) << "no black 640x480 window on the output";
    QuitWithEscape(window);
}

TEST_P(OnCompositor, ClosingTheWindowQuitsWithStatusZero)
{
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window));
    CloseWindow(window);
    ExpectQuitsCleanly();
}

TEST_P(OnCompositor, F1SwitchesToFullscreenAndBack)
{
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
    PressInWindow(Area(), {XK_F1});
    if (SeesWindow()) {
        EXPECT_TRUE(WaitUntil([&] {
            return Windowed(BlackArea());
        }, changeBound)) << "the black 640x480 window is not back after the second F1";
    }
    ASSERT_TRUE(Running(program));
    QuitWithEscape(window);
}

TEST_P(OnCompositor, SleepsWhileMinimisedAndDrawsAgainWhenRestored)
{
    if (GetParam().compositor == Compositor::weston) {
        GTEST_SKIP() << "weston has no key that minimises, and without its panel nothing that "
                        "restores";
    }
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window));
    // The compositors' own keys: kwin's Meta+Page Down, mutter's Super+H.
    const unsigned long minimise = GetParam().compositor == Compositor::kwin ? XK_Page_Down : XK_h;
    PressInWindow(window, {XK_Super_L, minimise});
    // Until the compositor has hidden the window, a program waiting on a
    // loaded compositor for its next frame looks asleep.
    if (SeesWindow()) {
        EXPECT_TRUE(WaitUntil([&] { return BlackArea().width == 0; }, changeBound))
            << "the compositor did not hide the window";
    }
    // Asleep: no thread of it wakes or runs, and it waits for no clock.
    // Little CPU time alone would not tell, since on a busy machine a
    // program drawing flat out may get none; nor would no wake-ups, which
    // a program starved of it, or waiting on the compositor with a
    // timeout, has too.
    EXPECT_TRUE(WaitUntil([&] { return SleepsThrough(program.pid, Milliseconds(300)); },
                          changeBound))
        << "the program does not settle into sleep while minimised";
    const double minimised = CpuOver(Milliseconds(2000));
    std::cout << "CPU seconds over 2 s minimised: " << minimised << std::endl;
    EXPECT_LT(minimised, 0.1);

    // Alt+Tab brings back the one window there is.
    PressKeys(session, {XK_Alt_L, XK_Tab});
    EXPECT_TRUE(WaitUntil([&] { return DrawsSteadily(); }, changeBound))
        << "the program does not draw continuously after being restored";
    if (SeesWindow()) {
        EXPECT_TRUE(WaitUntil([&] {
            return Windowed(BlackArea());
        }, changeBound)) << "the black 640x480 window is not back";
    }
    QuitWithEscape(window);
}

INSTANTIATE_TEST_SUITE_P(Nested, OnCompositor, testing::ValuesIn(nestedSettings), SettingName);
INSTANTIATE_TEST_SUITE_P(HiDpi, OnCompositor, testing::ValuesIn(hidpiSettings), SettingName);

// Wherever the compositor goes, the window goes with it: never a hang,
// never the user's quit.
class LosingTheNestedCompositor : public OnCompositor {};

void ExpectEndsWithStatusOne(Process& program, bool native)
{
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program outlived its compositor";
    EXPECT_EQ(program.status, 1) << "signal " << program.signal;
    // The window shows before the start is over: through Xwayland, the
    // compositor's window manager going destroys the window first, and a
    // start that is not over ends on the X error with its start-up line.
    const std::string output = ReadFile(program.outputPath);
    const std::string surface = "Unable to open screen surface: the X server refused a request: ";
    if (native || output.rfind(surface, 0) != 0) {
        EXPECT_EQ(output, "");
    } else {
        EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    }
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

INSTANTIATE_TEST_SUITE_P(Nested, LosingTheNestedCompositor, testing::ValuesIn(nestedSettings),
                         SettingName);

// Ended while the program is still starting on it, at moments from before
// SDL reaches it to the first frame: SDL2 crashed in its video start, or
// spun waiting for the compositor's first answer. Either line may come:
// the loss, or SDL's failure to reach a compositor that has already gone.
class LosingTheCompositorWhileStarting : public OnNestedCompositor {};

TEST_P(LosingTheCompositorWhileStarting, EndsWithStatusOneAndALineNeverACrash)
{
    const int rounds = 2;
    for (int round = 0; round < rounds; ++round) {
        for (const int moment : {0, 40, 100, 180, 280, 400, 600, 900}) {
            if (program.pid > 0) {
                ASSERT_TRUE(StopNestedSession(session)) << "the session outlived itself";
                StartSession();
            }
            Launch();
            std::this_thread::sleep_for(Milliseconds(moment));
            KillNestedCompositor(session, SIGTERM);
            ASSERT_TRUE(WaitForExit(program, exitBound))
                << "still running after its compositor went " << moment << " ms into its start";
            EXPECT_EQ(program.status, 1) << "signal " << program.signal << " at " << moment << " ms";
            const std::string output = ReadFile(program.outputPath);
            const std::string errors = ReadFile(program.errorPath);
            const bool lost =
                output.empty() &&
                errors.find("vantrel: lost the connection to the Wayland compositor\n") !=
                    std::string::npos;
            const bool failed = output.rfind("Unable to open ", 0) == 0 &&
                                output.find('\n') == output.size() - 1;
            EXPECT_TRUE(lost || failed) << "at " << moment << " ms: " << output << errors;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Nested, LosingTheCompositorWhileStarting,
                         testing::Values(nestedSettings[0]), SettingName);

} // namespace
