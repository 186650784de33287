// What the skeleton does on Windows beyond the checks every platform runs,
// under wine on a virtual X desktop: the console's quit, the failures'
// lines on standard output, and a minimised window's sleep.
#include "on_desktop.h"

#include <X11/keysym.h>

#include <csignal>
#include <iostream>

namespace {

TEST_F(OnDesktop, AVideoDriverSdlLacksFailsWithItsLine)
{
    Launch({}, {{"SDL_VIDEODRIVER", "nonesuch"}});
    ExpectFailsWithOneLine("Unable to open SDL: ");
}

// wine hands SIGINT to a console program as Ctrl+C.
TEST_F(OnDesktop, CtrlCQuitsWithStatusZero)
{
    Launch();
    ASSERT_TRUE(AwaitWindow());
    SignalProcess(program.pid, SIGINT);
    ExpectQuitsCleanly();
}

// Run on a program that takes the close (the options program with
// -takes): Ctrl+C is a quit from outside, which ends it all the same.
TEST_F(OnDesktop, CtrlCEndsAProgramThatTakesTheClose)
{
    Launch();
    ASSERT_TRUE(AwaitWindow());
    // Once its StartApp has returned: it prints the drawable's size there.
    ASSERT_TRUE(WaitUntil([&] {
        return ReadFile(program.outputPath).find("drawable") != std::string::npos;
    }, changeBound)) << "StartApp did not return:\n" << ReadFile(program.outputPath);
    SignalProcess(program.pid, SIGINT);
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "Ctrl+C did not end it";
    EXPECT_EQ(program.status, 0);
}

// Minimised, nothing shows: the program sleeps in the kernel, and nothing
// wakes any of its threads while nothing happens.
TEST_F(OnDesktop, MinimisedItNeverWakesWhileNothingHappens)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(Minimise(window)) << "the window manager did not minimise the window";
    ASSERT_TRUE(WaitUntil([&] { return SleepsThrough(program.pid, Milliseconds(300)); },
                          changeBound))
        << "the program does not settle into sleep while minimised:\n"
        << ThreadStates(program.pid);
    const long wakeUps = WakeUpsOver(program.pid, Milliseconds(3000));
    std::cout << "wake-ups over 3 s minimised: " << wakeUps << std::endl;
    EXPECT_EQ(wakeUps, 0) << ThreadStates(program.pid);

    // A Ctrl+C wakes it, and it ends.
    SignalProcess(program.pid, SIGINT);
    ExpectQuitsCleanly();
}

} // namespace
