// The square example on the compositors of Wayland desktops: fullscreen
// fills the output, with the square centred, wherever the compositor gives
// the window its size; and on a HiDPI output, drawn in the output's own
// pixels, sharp.
#include "on_nested.h"
#include "picture_checks.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const Rgb amber = {255, 153, 26};
const Rgb ground = {13, 26, 77};

class SquareOnCompositor : public OnNestedCompositor {
protected:
    // The windowed square's side on the output: 240 points.
    int WindowedSide() const { return InPixels(240); }
    // Points as the output's pixels.
    int InPixels(int points) const
    {
        return static_cast<int>(std::lround(points * GetParam().scale));
    }

    // Waits for the windowed square, as tall as it is drawn at the output's scale.
    testing::AssertionResult ShowsTheWindowedSquare(Box& square)
    {
        if (WaitUntil([&] {
                square = SquareShown();
                return std::abs(square.Height() - WindowedSide()) <= 2 || !Running(program);
            }, windowBound) && Running(program)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "no square of a 640x480 window on the output: "
                                              "amber " << square;
    }

    // The square as the output shows it.
    Box SquareShown()
    {
        return Bounds(OutputPicture(session), [](unsigned long p) { return Near(p, amber); });
    }

    // What the program draws, the ground and the square.
    Box Drawn()
    {
        return Bounds(OutputPicture(session),
                      [](unsigned long p) { return Near(p, ground) || Near(p, amber); });
    }

    // Through Xwayland, the size of the program's X window: it tells a
    // window the compositor left at its size from a program that did not
    // follow its window's new one.
    std::string XWindowSize()
    {
        if (GetParam().native) {
            return "";
        }
        const Geometry window = XClientWindowGeometry(session, program.pid);
        return ", its X window " + std::to_string(window.width) + "x" +
               std::to_string(window.height);
    }

    // Waits until the whole output shows the square upright and centred,
    // half as tall as the output's shorter side; says what it saw otherwise.
    testing::AssertionResult FillsTheOutput()
    {
        std::ostringstream seen;
        const bool shown = WaitUntil([&] {
            const Picture picture = OutputPicture(session);
            const int width = picture.width, height = picture.height;
            const Box square = Bounds(picture, [](unsigned long p) { return Near(p, amber); });
            const int side = std::min(width, height) / 2;
            seen.str("");
            seen << "on " << width << "x" << height << ", amber " << square << ", corners "
                 << ToRgb(picture.At(0, 0)) << " " << ToRgb(picture.At(width - 1, 0)) << " "
                 << ToRgb(picture.At(0, height - 1));
            // The bottom right corner holds the compositor's cursor.
            return std::abs(square.Width() - side) <= 2 && std::abs(square.Height() - side) <= 2 &&
                   std::abs(square.left + square.right - width) <= 2 &&
                   std::abs(square.top + square.bottom - height) <= 2 &&
                   Near(picture.At(0, 0), ground) && Near(picture.At(width - 1, 0), ground) &&
                   Near(picture.At(0, height - 1), ground);
        }, changeBound);
        if (shown) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << seen.str() << XWindowSize();
    }

    // As a user maximises a window there, by the compositor's keys.
    void Maximise(const Area& window)
    {
        switch (GetParam().compositor) {
        case Compositor::weston:
            PressInWindow(window, {XK_Super_L, XK_Shift_L, XK_M});
            break;
        case Compositor::kwin:
            PressInWindow(window, {XK_Super_L, XK_Page_Up});
            break;
        case Compositor::mutter:
            PressInWindow(window, {XK_Super_L, XK_Up});
            break;
        }
    }

    // Waits until the program's picture, the ground and the square, is
    // wider than 640 points and taller than 480, with the square centred in it and
    // half as tall as its shorter side.
    testing::AssertionResult ShowsTheSquareInAWiderWindow()
    {
        std::ostringstream seen;
        const bool shown = WaitUntil([&] {
            const Box drawn = Drawn();
            const Box square = SquareShown();
            const int side = std::min(drawn.Width(), drawn.Height()) / 2;
            seen.str("");
            seen << "drawn " << drawn << ", amber " << square;
            return drawn.Width() > InPixels(640) && drawn.Height() > InPixels(480) &&
                   std::abs(square.Width() - side) <= 2 && std::abs(square.Height() - side) <= 2 &&
                   std::abs(square.left + square.right - drawn.left - drawn.right) <= 2 &&
                   std::abs(square.top + square.bottom - drawn.top - drawn.bottom) <= 2;
        }, changeBound);
        if (shown) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << seen.str() << XWindowSize();
    }
};

TEST_P(SquareOnCompositor, FullscreenFillsTheOutputWithTheSquareCentred)
{
    Launch();
    Box square;
    ASSERT_TRUE(ShowsTheWindowedSquare(square));
    const Area inside = {square.left, square.top, square.Width(), square.Height()};
    PressInWindow(inside, {XK_F1});
    EXPECT_TRUE(FillsTheOutput()) << "after F1";
    PressInWindow(Area(), {XK_F1});
    EXPECT_TRUE(ShowsTheWindowedSquare(square)) << "after the second F1";
    QuitWithEscape(inside);
}

// Drawn in the output's own pixels the square's edges are either amber or
// ground; drawn in points and scaled up with a blur (weston's, with
// SDL12COMPAT_HIGHDPI=0), about two pixels a step of the edge are neither.
// kwin and sway scale without a blur, so that only weston tells.
TEST_P(SquareOnCompositor, TheSquaresEdgesAreSharp)
{
    if (GetParam().compositor == Compositor::weston && GetParam().scale > 1 &&
        !GetParam().native) {
        // Measured at scale 2: 3,840 mixed pixels around a 478-pixel square,
        // on both libraries; an X client is told of no scale. (kwin scales
        // without a blur: none at 1.5.)
        GTEST_SKIP() << "weston scales an X window up with a blur";
    }
    Launch();
    Box square;
    ASSERT_TRUE(ShowsTheWindowedSquare(square));
    int mixed = 0;
    EXPECT_TRUE(WaitUntil([&] {
        const Picture picture = OutputPicture(session);
        square = Bounds(picture, [](unsigned long p) { return Near(p, amber); });
        mixed = MixedPixelsAround(picture, square, amber, ground);
        return mixed == 0;
    }, changeBound)) << mixed << " pixels around the square's edges are neither amber nor the "
                        "ground: amber " << square;
    const Area inside = {square.left, square.top, square.Width(), square.Height()};
    QuitWithEscape(inside);
}

TEST_P(SquareOnCompositor, MaximisedTheSquareStaysCentredInTheLargerWindow)
{
    if (GetParam().compositor == Compositor::weston && !GetParam().native) {
        // Measured: the square follows the larger window, centred in it.
        GTEST_SKIP() << "weston's X window manager makes an X window as large as the output "
                        "without moving it there: part of it lies beyond the output, where "
                        "it cannot be read back";
    }
    Launch();
    Box square;
    ASSERT_TRUE(ShowsTheWindowedSquare(square));
    const Area inside = {square.left, square.top, square.Width(), square.Height()};
    // The window's own area: the square's centre less half the window.
    const Area window = {inside.x + inside.width / 2 - InPixels(320),
                         inside.y + inside.height / 2 - InPixels(240), InPixels(640),
                         InPixels(480)};
    const bool throughX = !GetParam().native;
    const Geometry before = throughX ? XClientWindowGeometry(session, program.pid) : Geometry();
    Maximise(window);
    testing::AssertionResult wider = ShowsTheSquareInAWiderWindow();
    const Geometry after = throughX ? XClientWindowGeometry(session, program.pid) : Geometry();
    if (!wider && throughX && after.width == before.width && after.height == before.height) {
        // The compositor did nothing: a shortcut lost on a loaded machine,
        // not the program's doing. Pressed once more; a window maximised
        // that the program does not follow still fails.
        std::cout << "the X window kept its size: the shortcut again" << std::endl;
        Maximise(window);
        wider = ShowsTheSquareInAWiderWindow();
    }
    EXPECT_TRUE(wider) << "after maximising";
    QuitWithEscape(inside);
}

INSTANTIATE_TEST_SUITE_P(Nested, SquareOnCompositor, testing::ValuesIn(nestedSettings),
                         SettingName);

INSTANTIATE_TEST_SUITE_P(HiDpi, SquareOnCompositor, testing::ValuesIn(hidpiSettings),
                         SettingName);

} // namespace
