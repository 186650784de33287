// The square example on sway at HiDPI scales, 2 and 1.5: windowed, resized
// and fullscreen the square stays centred and half as tall as the window
// on the output. (Sharpness is weston's to tell: sway's renderer here
// scales a picture up without a blur, at 1.5 too, so that a square drawn
// in points shows as few mixed pixels as one drawn in pixels: none.)
#include "on_wayland.h"
#include "picture_checks.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

const Rgb amber = {255, 153, 26};
const Rgb ground = {13, 26, 77};

class SquareOnScaledSway : public InWaylandSession,
                           public testing::WithParamInterface<ScaledRoute> {
protected:
    void SetUp() override { Begin(GetParam().route, GetParam().scale, "1920x1200"); }

    // Waits until `area` of the output shows the square centred and half as
    // tall as the area's shorter side, in the output's pixels; says what it
    // saw otherwise.
    testing::AssertionResult ShowsTheSquare(const WaylandWindow& area)
    {
        std::ostringstream seen;
        const bool shown = WaitUntil([&] {
            const Picture picture = CaptureArea(session, area);
            const Box square = Bounds(picture, [](unsigned long p) { return Near(p, amber); });
            const int side = std::min(picture.width, picture.height) / 2;
            seen.str("");
            seen << "on " << picture.width << "x" << picture.height << ", amber " << square;
            return !picture.pixels.empty() && std::abs(square.Width() - side) <= 2 &&
                   std::abs(square.Height() - side) <= 2 &&
                   std::abs(square.left + square.right - picture.width) <= 2 &&
                   std::abs(square.top + square.bottom - picture.height) <= 2 &&
                   Near(picture.At(0, 0), ground);
        }, changeBound);
        if (shown) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << seen.str();
    }
};

TEST_P(SquareOnScaledSway, CentredWindowedResizedAndFullscreen)
{
    ExpectShownWindowedResizedAndFullscreen(
        [&](const WaylandWindow& area) { return ShowsTheSquare(area); }, 800, 500);
}

INSTANTIATE_TEST_SUITE_P(HiDpi, SquareOnScaledSway, testing::ValuesIn(hidpiRoutes),
                         ScaledRouteName);

} // namespace
