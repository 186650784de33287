// Minimised, the program sleeps until something happens: it does not wake
// on its own, and every way out of the sleep works promptly.
#include "on_desktop.h"

#include <X11/keysym.h>

#include <csignal>
#include <iostream>
#include <string>
#include <thread>

namespace {

class Minimised : public OnDesktop {
protected:
    // Starts the program and minimises its window; true once the program
    // has gone to sleep.
    bool LaunchMinimised()
    {
        Launch();
        window = AwaitWindow();
        if (!window) {
            ADD_FAILURE() << "the program mapped no window";
            return false;
        }
        if (!Minimise(window)) {
            ADD_FAILURE() << "the window manager did not minimise the window";
            return false;
        }
        // The window manager goes on after the state: it unmaps the window
        // and moves the focus away, each an event the program wakes and
        // draws a frame for, which on a loaded machine may come late.
        if (!WaitUntil([&] { return MinimisedAndUnfocused(); }, changeBound)) {
            ADD_FAILURE() << "the window manager left the window mapped or focused";
            return false;
        }
        if (!WaitUntil([&] { return SleepsThrough(program.pid, Milliseconds(300)); },
                       changeBound)) {
            ADD_FAILURE() << "the program does not settle into sleep while minimised";
            return false;
        }
        return true;
    }

    bool MinimisedAndUnfocused()
    {
        return !WindowGeometry(desktop, window).viewable && !HoldsInputFocus(desktop, window);
    }

    // Seconds from now until the program ends, or a negative value if it
    // is still running after `bound`.
    double SecondsToExit(Milliseconds bound)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!WaitForExit(program, bound)) {
            return -1;
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void RestoreAndQuitWithEscape()
    {
        Activate(desktop, window);
        ASSERT_TRUE(WaitUntil([&] { return WindowState(desktop, window) == normalState; },
                              changeBound)) << "the window manager did not restore the window";
        Focus(window);
        PressKey(desktop, XK_Escape);
        ExpectQuitsCleanly();
    }

    Window window = 0;
};

TEST_F(Minimised, WakesOnlyWhenSomethingHappens)
{
    ASSERT_TRUE(LaunchMinimised());
    // SDL's own wait would wake about 200 times in these 2 s.
    const long wakeUps = WakeUpsOver(program.pid, Milliseconds(2000));
    std::cout << "wake-ups over 2 s minimised: " << wakeUps << std::endl;
    EXPECT_LE(wakeUps, 2);
    RestoreAndQuitWithEscape();
}

TEST_F(Minimised, ClosingTheWindowQuitsWithStatusZero)
{
    ASSERT_TRUE(LaunchMinimised());
    Close(desktop, window);
    ExpectQuitsCleanly();
}

class MinimisedSignalled : public Minimised, public testing::WithParamInterface<int> {};

// Ctrl+C in the console, or a polite kill: SDL turns either into SDL_QUIT.
TEST_P(MinimisedSignalled, QuitsWithStatusZero)
{
    ASSERT_TRUE(LaunchMinimised());
    const std::string asleep = ThreadStates(program.pid);
    SignalProcess(program.pid, GetParam());
    // Waited for longer than the bound, so that a failure tells a signal the
    // program never heard from an end slow on a loaded machine, and where
    // its threads were.
    const double seconds = SecondsToExit(exitBound);
    ASSERT_GE(seconds, 0) << "still running " << exitBound.count() << " ms after "
                          << strsignal(GetParam()) << "; its threads asleep, before the signal:\n"
                          << asleep << "and now:\n"
                          << ThreadStates(program.pid);
    std::cout << "ended " << seconds * 1000 << " ms after " << strsignal(GetParam()) << std::endl;
    // A normal end runs the leak check where there is one, which scans the
    // whole heap: on a busy machine that alone can take seconds.
    const double boundSeconds = leakSuppressions.empty() ? 2 : 6;
    EXPECT_LE(seconds, boundSeconds) << "ended only " << seconds << " s after "
                                     << strsignal(GetParam());
    EXPECT_EQ(program.status, 0);
    ExpectNoDiagnosticLine(program);
}

INSTANTIATE_TEST_SUITE_P(Minimised, MinimisedSignalled, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });

TEST_F(Minimised, EndsPromptlyWhenTheXServerDies)
{
    ASSERT_TRUE(LaunchMinimised());
    ExpectEndsPromptlyWhenTheXServerDies();
}

TEST_F(Minimised, AResizeAndAnExposeWakeItAndItSleepsAgain)
{
    ASSERT_TRUE(LaunchMinimised());
    SetBackgroundColour(desktop, window, undrawn);
    const long before = VoluntaryContextSwitches(program.pid);
    Resize(desktop, window, 800, 600);
    ASSERT_TRUE(WaitUntil([&] {
        const Geometry geometry = WindowGeometry(desktop, window);
        return geometry.width == 800 && geometry.height == 600;
    }, changeBound)) << "the window did not become 800x600";
    SendExpose(desktop, window);
    // Woken and not yet run, or busy on the CPU with the new size, it has
    // no wake-ups either: it must be back in its sleep.
    EXPECT_TRUE(WaitUntil([&] { return SleepsThrough(program.pid, Milliseconds(300)); },
                          changeBound))
        << "the program does not go back to sleep";
    const long wakeUps = VoluntaryContextSwitches(program.pid) - before;
    std::cout << "wake-ups for the resize and the expose: " << wakeUps << std::endl;
    EXPECT_GT(wakeUps, 0) << "the program slept through the resize and the expose";
    ASSERT_TRUE(Running(program));

    Activate(desktop, window);
    ASSERT_TRUE(WaitUntil([&] { return WindowState(desktop, window) == normalState; },
                          changeBound));
    EXPECT_TRUE(WaitUntil([&] {
        const Geometry geometry = WindowGeometry(desktop, window);
        return geometry.width == 800 && geometry.height == 600 && DrawnAllOver(window);
    }, changeBound)) << "the restored 800x600 window is not drawn all over";
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

} // namespace
