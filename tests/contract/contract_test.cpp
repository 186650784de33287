// What a program gets through the hook contract, end to end: the window and
// context it declared, its command line, every key down and up with its
// text, and its own quit request.
#include "on_desktop.h"

#include <X11/keysym.h>

#include <cstdio>
#include <string>

namespace {

std::string ProgramErrors(const Process& program)
{
    return ReadFile(program.errorPath);
}

// The program's clear colour, half green and half blue, to a step either way.
bool Teal(unsigned long pixel)
{
    const auto near = [](unsigned long value) { return value >= 0x7e && value <= 0x81; };
    return (pixel >> 16) == 0 && near((pixel >> 8) & 0xff) && near(pixel & 0xff);
}

// Its ResizeViewport calls into what glewInit loaded: it starts, and draws.
TEST_F(OnDesktop, DrawsWithAViewportHookThatUsesGlew)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window) << ReadFile(program.errorPath);
    EXPECT_TRUE(WaitUntil([&] {
        const Picture picture = Capture(desktop, window);
        return !picture.pixels.empty() && Teal(picture.At(0, 0)) &&
               Teal(picture.At(picture.width - 1, picture.height - 1));
    }, changeBound)) << "the window is not all teal";
    Close(desktop, window);
    ExpectQuitsCleanly();
}

// GLX gives the deepest depth buffer of at least the bits asked for. The
// swap interval asked for cannot be read back on every driver (Mesa's
// software one on Xvfb has none to give).
TEST_F(OnDesktop, GetsTheContextItDeclaredAndItsCommandLine)
{
    Launch({"--report", "3", ""});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] {
        return ProgramErrors(program).find("arguments:") != std::string::npos;
    }, changeBound));
    const std::string errors = ProgramErrors(program);
    int depth = 0, samples = 0, interval = 0, stereo = 0;
    ASSERT_EQ(sscanf(errors.c_str(), "depth %d, samples %d, swap interval %d, stereo %d", &depth,
                     &samples, &interval, &stereo),
              4)
        << errors;
    EXPECT_GE(depth, 24);
    EXPECT_EQ(samples, 4);
    EXPECT_EQ(stereo, 0);
    EXPECT_NE(errors.find("4 arguments: [--report] [3] []\n"), std::string::npos) << errors;
    Close(desktop, window);
    ExpectQuitsCleanly();
}

TEST_F(OnDesktop, SeesItsKeysAndQuitsOnItsOwnRequest)
{
    Launch({"--report"});
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    Focus(window);
    PressKey(desktop, XK_k);
    EXPECT_TRUE(WaitUntil([&] {
        return ProgramErrors(program).find("key down k text k\nkey up k\n") != std::string::npos;
    }, changeBound)) << ProgramErrors(program);
    PressKey(desktop, XK_q);
    ExpectQuitsCleanly();
}

} // namespace
