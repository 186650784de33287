// The shader example natively on a Wayland compositor, where no GLX display
// is at hand: GLEW still finds the context's entry points, so the triangle
// is drawn rather than "Can't init GL" shown; and on a HiDPI output, drawn in
// the output's own pixels, where it belongs windowed, resized and fullscreen.
#include "on_wayland.h"
#include "shader_checks.h"

#include <cmath>

#include <sstream>

namespace {

class ShaderOnWayland : public InWaylandSession {
protected:
    void SetUp() override { Begin(natively); }
};

TEST_F(ShaderOnWayland, DrawsItsTriangle)
{
    Launch();
    const WaylandWindow window = AwaitWindow();
    ASSERT_TRUE(window.found) << "no window; the program said: " << ReadFile(program.outputPath);
    EXPECT_TRUE(WaitUntil([&] { return !WindowAllBlack(); }, changeBound))
        << "the window shows nothing but black";
    TypeKey(session, "Escape");
    ExpectQuitsCleanly();
}

// An output at scale 2, as a HiDPI laptop's panel has it.
class ShaderOnHidpiSway : public InWaylandSession {
protected:
    void SetUp() override { Begin(natively, 2, "2560x1600"); }
};

// Squares of 2x2 pixels, from the top left, whose pixels differ: a picture
// drawn at half the size and scaled up by doubling its pixels (as sway
// does) has none, one drawn in the output's pixels many, since the
// triangle's colours blend from pixel to pixel.
int UnevenSquares(const Picture& picture)
{
    int uneven = 0;
    for (int y = 0; y + 1 < picture.height; y += 2) {
        for (int x = 0; x + 1 < picture.width; x += 2) {
            const unsigned long corner = picture.At(x, y);
            uneven += picture.At(x + 1, y) != corner || picture.At(x, y + 1) != corner ||
                              picture.At(x + 1, y + 1) != corner
                          ? 1
                          : 0;
        }
    }
    return uneven;
}

TEST_F(ShaderOnHidpiSway, DrawsInTheOutputsOwnPixels)
{
    Launch();
    const WaylandWindow window = AwaitWindow();
    ASSERT_TRUE(window.found) << "no window; the program said: " << ReadFile(program.outputPath);
    std::ostringstream seen;
    EXPECT_TRUE(WaitUntil([&] {
        const Picture picture = CaptureArea(session, window);
        const int uneven = UnevenSquares(picture);
        seen.str("");
        seen << "a " << picture.width << "x" << picture.height << " picture with " << uneven
             << " uneven 2x2 squares";
        // The triangle covers a good tenth of the window.
        return picture.width == 2 * window.width && uneven > picture.width * picture.height / 40;
    }, changeBound)) << seen.str();
    TypeKey(session, "Escape");
    ExpectQuitsCleanly();
}

// At scales 2 and 1.5, both ways: the triangle where it belongs in the
// window as the output shows it, in the output's pixels.
class ShaderOnScaledSway : public InWaylandSession,
                           public testing::WithParamInterface<ScaledRoute> {
protected:
    void SetUp() override { Begin(GetParam().route, GetParam().scale, "1920x1200"); }

    testing::AssertionResult ShowsTheTriangle(const WaylandWindow& area)
    {
        const double scale = GetParam().scale;
        const Expected expected = {static_cast<int>(std::lround(area.width * scale)),
                                   static_cast<int>(std::lround(area.height * scale)), 1.0};
        return ::ShowsTheTriangle([&] { return CaptureArea(session, area); }, expected);
    }
};

TEST_P(ShaderOnScaledSway, KeepsItsProportionsWindowedResizedAndFullscreen)
{
    ExpectShownWindowedResizedAndFullscreen(
        [&](const WaylandWindow& area) { return ShowsTheTriangle(area); }, 800, 400);
}

INSTANTIATE_TEST_SUITE_P(HiDpi, ShaderOnScaledSway, testing::ValuesIn(hidpiRoutes),
                         ScaledRouteName);

} // namespace
