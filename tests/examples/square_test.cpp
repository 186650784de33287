// The square example: an amber square on dark blue, centred and square at
// every aspect of the window, turned by a drag.
#include "on_desktop.h"
#include "picture_checks.h"
#include "screen_modes.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

const Rgb amber = {255, 153, 26};
const Rgb ground = {13, 26, 77};

class Square : public OnDesktop {
protected:
    // Waits until the window shows the square upright and centred, half as
    // tall as the window's shorter side; says what it saw otherwise.
    testing::AssertionResult ShowsTheSquare(Window window, int width, int height)
    {
        std::ostringstream seen;
        const bool shown = WaitUntil([&] {
            const Picture picture = Capture(desktop, window);
            if (picture.width != width || picture.height != height) {
                seen.str("a " + std::to_string(picture.width) + "x" +
                         std::to_string(picture.height) + " window");
                return false;
            }
            const Box square = Bounds(picture, [](unsigned long p) { return Near(p, amber); });
            const int side = std::min(width, height) / 2;
            seen.str("");
            seen << "amber " << square << ", centre " << ToRgb(picture.At(width / 2, height / 2))
                 << ", corner " << ToRgb(picture.At(0, 0));
            return std::abs(square.Width() - side) <= 2 && std::abs(square.Height() - side) <= 2 &&
                   std::abs(square.left + square.right - width) <= 2 &&
                   std::abs(square.top + square.bottom - height) <= 2 &&
                   Near(picture.At(0, 0), ground) && Near(picture.At(width - 1, height - 1), ground);
        }, changeBound);
        if (shown) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "at " << width << "x" << height << ": " << seen.str();
    }
    // After fullscreen and back the drawable still follows the window: the
    // way back must leave no size of its own behind for the next resize.
    void ExpectFollowsAResizeAfterFullscreenAndBack()
    {
        Launch();
        const Window window = AwaitWindow();
        ASSERT_TRUE(window);
        ASSERT_TRUE(ShowsTheSquare(window, firstWidth, firstHeight));
        Focus(window);
        PressKey(desktop, XK_F1);
        ASSERT_TRUE(WaitUntil([&] { return CoversTheScreen(); }, changeBound));
        PressKey(desktop, XK_F1);
        ASSERT_TRUE(WaitUntil([&] { return !CoversTheScreen(); }, changeBound));
        Resize(desktop, window, 800, 400);
        EXPECT_TRUE(ShowsTheSquare(window, 800, 400));
        Focus(window);
        PressKey(desktop, XK_Escape);
        ExpectQuitsCleanly();
    }
};

TEST_F(Square, StaysSquareAndCentredAtEveryAspect)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(ShowsTheSquare(window, 640, 480));
    // Wider than tall, then taller than wide: the drawable must follow the
    // window, and the projection the drawable.
    for (const auto& size : {std::make_pair(800, 400), std::make_pair(300, 600)}) {
        Resize(desktop, window, size.first, size.second);
        EXPECT_TRUE(ShowsTheSquare(window, size.first, size.second));
    }
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

TEST_F(Square, ADragTurnsIt)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(ShowsTheSquare(window, 640, 480));
    // 60 pixels: thirty degrees, so the turned square's box is wider than
    // its side (by half as much again at 45 degrees).
    DragFromCentre(desktop, window, 60);
    Box turned;
    EXPECT_TRUE(WaitUntil([&] {
        turned = Bounds(Capture(desktop, window), [](unsigned long p) { return Near(p, amber); });
        return turned.Width() > 300 && turned.Height() > 300;
    }, changeBound)) << "after the drag the square fills " << turned;
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

TEST_F(Square, FollowsAResizeAfterFullscreenAndBack)
{
    ExpectFollowsAResizeAfterFullscreenAndBack();
}

// On a monitor with a list of modes fullscreen keeps the monitor's own: the
// square is drawn at its full resolution, as large as the screen allows.
class SquareOnAMonitorWithModes : public Square {
protected:
    DesktopOptions Options() override
    {
        DesktopOptions options = Square::Options();
        options.server = XServerProgram::xorgWithModes;
        options.screen = "1920x1080x24";
        return options;
    }
};

TEST_F(SquareOnAMonitorWithModes, FullscreenShowsItAtTheMonitorsResolution)
{
    const std::vector<Monitor> modes = ActiveModes(desktop.x);
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(ShowsTheSquare(window, 640, 480));
    Focus(window);
    PressKey(desktop, XK_F1);
    EXPECT_TRUE(ShowsTheSquare(window, 1920, 1080));
    EXPECT_EQ(ActiveModes(desktop.x), modes);
    PressKey(desktop, XK_F1);
    EXPECT_TRUE(ShowsTheSquare(window, 640, 480));
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

TEST_F(SquareOnAMonitorWithModes, FollowsAResizeAfterFullscreenAndBack)
{
    ExpectFollowsAResizeAfterFullscreenAndBack();
}

} // namespace
