// What programs moved onto the skeleton count on from SDL 1.2, on both
// libraries: the video surface's size, SDL's error text, relative motion,
// an event filter of their own, and a grab as they start.
#include "on_desktop.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Motion {
    int x, y, xrel, yrel;
};

class Ported : public OnDesktop {
protected:
    std::vector<Motion> Motions()
    {
        std::vector<Motion> motions;
        for (const std::string& line : Lines()) {
            Motion m{};
            if (sscanf(line.c_str(), "motion to %d,%d by %d,%d", &m.x, &m.y, &m.xrel, &m.yrel) ==
                4) {
                motions.push_back(m);
            }
        }
        return motions;
    }

    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        std::istringstream output(ReadFile(program.outputPath));
        for (std::string line; std::getline(output, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    bool Reported(const std::string& line)
    {
        for (const std::string& reported : Lines()) {
            if (reported == line) {
                return true;
            }
        }
        return false;
    }

    // The program's window, once its start is over.
    Window LaunchAndAwait(const std::vector<std::string>& arguments = {})
    {
        Launch(arguments);
        const Window window = AwaitWindow();
        EXPECT_TRUE(WaitUntil([&] { return Reported("started"); }, changeBound))
            << ReadFile(program.outputPath);
        return window;
    }

    void QuitWithEscape(Window window)
    {
        Focus(window);
        PressKey(desktop, XK_Escape);
        ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
        EXPECT_EQ(program.status, 0);
    }
};

// The libraries leave texts of their own while the window opens; a program
// that reports SDL's error when it sees one must not find them.
TEST_F(Ported, HooksStartWithSdlsErrorTextEmpty)
{
    const Window window = LaunchAndAwait();
    ASSERT_TRUE(window);
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "PrepareGl: SDL error ''");
    EXPECT_EQ(ReadFile(program.outputPath).find("StartApp: SDL error ''"), lines[0].size() + 1 +
              lines[1].size() + 1) << ReadFile(program.outputPath);
    QuitWithEscape(window);
}

// A program that sizes its drawing by the video surface draws it in the
// whole window after every resize.
TEST_F(Ported, TheVideoSurfaceHasTheWindowsSizeAfterAResize)
{
    const Window window = LaunchAndAwait();
    ASSERT_TRUE(window);
    for (const auto& size : {std::make_pair(900, 300), std::make_pair(320, 200),
                             std::make_pair(firstWidth, firstHeight)}) {
        Resize(desktop, window, size.first, size.second);
        const std::string w = std::to_string(size.first);
        const std::string h = std::to_string(size.second);
        EXPECT_TRUE(WaitUntil([&] {
            return Reported("viewport " + w + "x" + h + ", screen " + w + "x" + h +
                            ", video surface " + w + "x" + h);
        }, changeBound)) << "after a resize to " << w << "x" << h << ":\n"
                         << ReadFile(program.outputPath);
    }
    // Fullscreen too, where the drawable covers the screen: the classic
    // library keeps it at its size, centred, and tells of no resize.
    Focus(window);
    PressKey(desktop, XK_F1);
    ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(); }, changeBound));
    if (library.rfind("compat", 0) == 0) {
        const std::string size = std::to_string(desktop.width) + "x" +
                                 std::to_string(desktop.height);
        EXPECT_TRUE(WaitUntil([&] {
            return Reported("viewport " + size + ", screen " + size + ", video surface " + size);
        }, changeBound)) << "fullscreen:\n" << ReadFile(program.outputPath);
    }
    QuitWithEscape(window);
}

// Relative motion adds up to the pointer's path in the window: from the
// first motion the program is told of (whose own is nothing: nothing is
// known of the pointer before it) to the last, across a fullscreen switch
// and back.
TEST_F(Ported, RelativeMotionAddsUpToThePointersPath)
{
    const Window window = LaunchAndAwait();
    ASSERT_TRUE(window);
    Focus(window);
    const Area area = ScreenArea(desktop, window);
    int step = 0;
    const auto move = [&] {
        const size_t before = Motions().size();
        ++step;
        MovePointer(desktop, area.x + 100 + 7 * step, area.y + 80 + 5 * step);
        Flush(desktop);
        EXPECT_TRUE(WaitUntil([&] { return Motions().size() > before; }, changeBound))
            << "no motion for step " << step << ":\n" << ReadFile(program.outputPath);
    };
    move();
    move();
    for (int i = 0; i < 2; ++i) {
        PressKey(desktop, XK_F1);
        EXPECT_TRUE(WaitUntil([&] { return CoversTheScreen() == (i == 0); }, changeBound));
        move();
        move();
    }
    const std::vector<Motion> motions = Motions();
    ASSERT_GE(motions.size(), 6u) << ReadFile(program.outputPath);
    int xPath = 0;
    int yPath = 0;
    for (const Motion& m : motions) {
        xPath += m.xrel;
        yPath += m.yrel;
    }
    EXPECT_EQ(xPath, motions.back().x - motions.front().x) << ReadFile(program.outputPath);
    EXPECT_EQ(yPath, motions.back().y - motions.front().y) << ReadFile(program.outputPath);
    QuitWithEscape(window);
}

// A program's own event filter, and the system events it asks for, are its
// own: they reach it, and the skeleton still hears that its window was
// minimised, under a window manager that keeps it mapped (mutter) too.
TEST_F(Ported, AnEventFilterOfItsOwnLeavesTheSleepWhileMinimised)
{
    const Window window = LaunchAndAwait({"--filter"});
    ASSERT_TRUE(window);
    Iconify(desktop, window);
    EXPECT_TRUE(WaitUntil([&] {
        return WindowState(desktop, window) == iconicState && CpuOver(Milliseconds(250)) < 0.02;
    }, changeBound)) << "not minimised, or it keeps using CPU time while minimised";
    // Minimising changes the window's properties, among other things.
    EXPECT_TRUE(WaitUntil([&] {
        return ReadFile(program.outputPath).find("system event, ") != std::string::npos;
    }, changeBound)) << "no system event reached the program:\n" << ReadFile(program.outputPath);
    EXPECT_EQ(ReadFile(program.outputPath).find("system event, 0 filtered"), std::string::npos)
        << "a system event passed the program's filter unseen";
    Activate(desktop, window);
    ASSERT_TRUE(WaitUntil([&] { return WindowState(desktop, window) == normalState; },
                          changeBound)) << "the window manager did not restore the window";
    QuitWithEscape(window);
}

// A program that starts minimised is told so as it starts; one that grabs
// the input then goes on, and the grab is taken once the window is shown.
TEST_F(Ported, StartedMinimisedItIsToldSoAndItsGrabWaitsForTheWindow)
{
    Launch({"--start-minimised", "--grab"});
    ASSERT_TRUE(WaitUntil([&] { return Reported("started"); }, windowBound))
        << "StartApp did not return:\n" << ReadFile(program.outputPath);
    EXPECT_NE(ReadFile(program.outputPath).find("StartApp: SDL error '', active 0, "),
              std::string::npos) << ReadFile(program.outputPath);
    const Window window = FindWindowOfProcess(desktop, program.pid);
    ASSERT_TRUE(window);
    EXPECT_FALSE(PointerGrabbedByAnother(desktop));
    Activate(desktop, window);
    EXPECT_TRUE(WaitUntil([&] { return PointerGrabbedByAnother(desktop); }, changeBound))
        << "the pointer is not grabbed once the window is shown:\n"
        << ReadFile(program.outputPath);
    QuitWithEscape(window);
}

// Minimised with its grab asked, it still ends at once on SIGTERM.
TEST_F(Ported, StartedMinimisedWithAGrabItEndsOnSigterm)
{
    Launch({"--start-minimised", "--grab"});
    ASSERT_TRUE(WaitUntil([&] { return Reported("started"); }, windowBound))
        << "StartApp did not return:\n" << ReadFile(program.outputPath);
    SignalProcess(program.pid, SIGTERM);
    // The leak check at a normal end scans the whole heap.
    ASSERT_TRUE(WaitForExit(program, Milliseconds(leakSuppressions.empty() ? 2000 : 6000)))
        << "still running after SIGTERM";
    EXPECT_EQ(program.status, 0);
}

} // namespace
