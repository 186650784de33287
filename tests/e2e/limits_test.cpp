// A program's size limits and shape as it changes them at run time, on X11
// with and without a window manager, and natively on Wayland, where no
// compositor knows of a shape. The program (tests/e2e/limits_program/) is
// declared 640x480 at 4:3, between 400x300 and 1200x900; S makes it square
// and at least 300x300, F frees it, B asks for limits no size meets.
#include "on_desktop.h"
#include "on_wayland.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <string>

namespace {

bool Square(int width, int height)
{
    return width == height && width >= 300;
}

bool FourToThree(int width, int height)
{
    return std::abs(width * 3 - height * 4) < 4 && width >= 400 && width <= 1200;
}

class OnDesktopAnyWay : public OnDesktop, public testing::WithParamInterface<bool> {
protected:
    DesktopOptions Options() override
    {
        DesktopOptions options = OnDesktop::Options();
        options.windowManager = GetParam();
        return options;
    }
    // The window, resized to width x height, comes to a size that `keeps`.
    template <typename Keeps>
    void ExpectResizedKeeping(Window window, int width, int height, Keeps keeps)
    {
        Resize(desktop, window, width, height);
        Geometry geometry;
        EXPECT_TRUE(WaitUntil([&] {
            geometry = WindowGeometry(desktop, window);
            return keeps(geometry.width, geometry.height) &&
                   FollowedTo(window, geometry.width, geometry.height);
        }, changeBound)) << "asked for " << width << "x" << height << ", the window is "
                         << geometry.width << "x" << geometry.height;
    }
    void PressAndExpectTheAnswer(Window window, unsigned long key, const std::string& answer)
    {
        Focus(window);
        PressKey(desktop, key);
        EXPECT_TRUE(WaitUntil([&] {
            return ReadFile(program.outputPath).find(answer) != std::string::npos;
        }, changeBound)) << ReadFile(program.outputPath);
    }
};

TEST_P(OnDesktopAnyWay, TheCallsChangeTheLimitsAtRunTime)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ExpectResizedKeeping(window, 1000, 500, FourToThree);

    // Square from now on, and made so at once.
    PressAndExpectTheAnswer(window, XK_s, "square: true\n");
    EXPECT_TRUE(WaitUntil([&] {
        const Geometry geometry = WindowGeometry(desktop, window);
        return Square(geometry.width, geometry.height);
    }, changeBound)) << "the window did not become square";
    ExpectResizedKeeping(window, 700, 400, Square);
    ExpectResizedKeeping(window, 100, 200, Square);

    // Free of them all.
    PressAndExpectTheAnswer(window, XK_f, "free: true\n");
    const auto exactly = [](int width, int height) {
        return [=](int w, int h) { return w == width && h == height; };
    };
    ExpectResizedKeeping(window, 200, 100, exactly(200, 100));

    // Refused, with SDL's error, and nothing changed.
    PressAndExpectTheAnswer(window, XK_b, "minimum over maximum: false, "
                                          "the window's minimum size is over its maximum\n");
    ExpectResizedKeeping(window, 250, 120, exactly(250, 120));

    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

INSTANTIATE_TEST_SUITE_P(Limits, OnDesktopAnyWay, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithAWindowManager" : "WithoutAWindowManager";
                         });

// Natively on Wayland: the minimum and maximum are xdg-toplevel's, the
// shape the program's own resize; F1 covers the output and comes back.
class OnWaylandNatively : public InWaylandSession, public testing::WithParamInterface<Route> {
protected:
    void SetUp() override { Begin(GetParam()); }
    template <typename Keeps>
    void ExpectResizedKeeping(int width, int height, Keeps keeps)
    {
        ASSERT_TRUE(SwayCommand(session, "[title=\"^" + caption + "$\"] resize set " +
                                             std::to_string(width) + " " + std::to_string(height)));
        WaylandWindow window;
        EXPECT_TRUE(WaitUntil([&] {
            window = FindWaylandWindow(session, caption);
            return keeps(window.width, window.height) && WindowAllBlack();
        }, changeBound)) << "asked for " << width << "x" << height << ", the window is "
                         << window.width << "x" << window.height;
    }
};

TEST_P(OnWaylandNatively, KeepsItsLimitsAndShapeThroughF1AndBack)
{
    Launch();
    ASSERT_TRUE(AwaitWindow().found);
    ExpectResizedKeeping(1000, 500, FourToThree);
    ExpectResizedKeeping(200, 100, FourToThree);
    ExpectResizedKeeping(1260, 700, FourToThree);

    const WaylandWindow output = OutputArea(session);
    TypeKey(session, "F1");
    EXPECT_TRUE(WaitUntil([&] { return AreaAllBlack(session, output); }, changeBound))
        << "the program does not cover the output after F1";
    TypeKey(session, "F1");
    EXPECT_TRUE(WaitUntil([&] {
        const WaylandWindow window = FindWaylandWindow(session, caption);
        return !window.fullscreen && FourToThree(window.width, window.height);
    }, changeBound)) << "the window is not back at 4:3 after the second F1";
    ExpectResizedKeeping(900, 300, FourToThree);

    // The calls, natively too.
    TypeKey(session, "s");
    EXPECT_TRUE(WaitUntil([&] {
        const WaylandWindow window = FindWaylandWindow(session, caption);
        return Square(window.width, window.height);
    }, changeBound)) << "the window did not become square";
    ExpectResizedKeeping(800, 500, Square);
    QuitWithEscape();
}

INSTANTIATE_TEST_SUITE_P(Limits, OnWaylandNatively, testing::Values(natively, throughXwayland),
                         [](const testing::TestParamInfo<Route>& info) { return info.param.name; });

} // namespace
