// The square example on the compositors of Wayland desktops: fullscreen
// fills the output, with the square centred, wherever the compositor gives
// the window its size.
#include "on_nested.h"
#include "picture_checks.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

const Rgb amber = {255, 153, 26};
const Rgb ground = {13, 26, 77};

class SquareOnCompositor : public OnNestedCompositor {
protected:
    // The square as the output shows it.
    Box SquareShown()
    {
        return Bounds(OutputPicture(session), [](unsigned long p) { return Near(p, amber); });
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
        return testing::AssertionFailure() << seen.str();
    }
};

TEST_P(SquareOnCompositor, FullscreenFillsTheOutputWithTheSquareCentred)
{
    if (ClassicFullscreenUnsettled()) {
        GTEST_SKIP() << "the classic library's own fullscreen under a nested compositor's "
                        "Xwayland is not settled";
    }
    Launch();
    Box square;
    ASSERT_TRUE(WaitUntil([&] {
        square = SquareShown();
        return square.Height() == 240 || !Running(program);
    }, windowBound)) << "no square of a 640x480 window on the output";
    const Area inside = {square.left, square.top, square.Width(), square.Height()};
    PressInWindow(inside, {XK_F1});
    EXPECT_TRUE(FillsTheOutput()) << "after F1";
    PressInWindow(Area(), {XK_F1});
    EXPECT_TRUE(WaitUntil([&] { return SquareShown().Height() == 240; }, changeBound))
        << "the 640x480 window's square is not back after the second F1";
    PressInWindow(inside, {XK_Escape});
    ExpectQuitsCleanly();
}

INSTANTIATE_TEST_SUITE_P(Nested, SquareOnCompositor, testing::ValuesIn(nestedSettings),
                         SettingName);

} // namespace
