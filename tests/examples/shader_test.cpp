// The shader example: a triangle blended from red, green and blue, drawn by
// a GLSL program, keeping its proportions at every aspect, turned by a drag
// and zoomed by the wheel; without OpenGL 2.0 it says so and ends.
#include "on_desktop.h"
#include "picture_checks.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

const Rgb ground = {26, 26, 26};

bool Drawn(unsigned long pixel)
{
    return !Near(pixel, ground, 12);
}

// Where the triangle's corners are: one unit is half the shorter side, the
// triangle spans 1.4 units across, from 0.8 above the centre to 0.6 below.
struct Expected {
    int width, height;
    double zoom;
    double Unit() const { return std::min(width, height) / 2.0 * zoom; }
    Box Bounds() const
    {
        const double u = Unit();
        return {static_cast<int>(width / 2.0 - 0.7 * u), static_cast<int>(height / 2.0 - 0.8 * u),
                static_cast<int>(width / 2.0 + 0.7 * u), static_cast<int>(height / 2.0 + 0.6 * u)};
    }
};

bool Close(const Box& seen, const Box& expected)
{
    const int slack = 3;
    return std::abs(seen.left - expected.left) <= slack &&
           std::abs(seen.top - expected.top) <= slack &&
           std::abs(seen.right - expected.right) <= slack &&
           std::abs(seen.bottom - expected.bottom) <= slack;
}

// The channel that stands out: 0 red, 1 green, 2 blue, -1 none.
int Dominant(unsigned long pixel)
{
    const Rgb c = ToRgb(pixel);
    const int channels[] = {c.red, c.green, c.blue};
    for (int i = 0; i < 3; ++i) {
        if (channels[i] > 150 && channels[(i + 1) % 3] < 100 && channels[(i + 2) % 3] < 100) {
            return i;
        }
    }
    return -1;
}

class Shader : public OnDesktop {
protected:
    testing::AssertionResult ShowsTheTriangle(Window window, const Expected& expected)
    {
        std::ostringstream seen;
        const bool shown = WaitUntil([&] {
            const Picture picture = Capture(desktop, window);
            seen.str("");
            if (picture.width != expected.width || picture.height != expected.height) {
                seen << "a " << picture.width << "x" << picture.height << " window";
                return false;
            }
            const Box box = Bounds(picture, Drawn);
            const double u = expected.Unit();
            const int cx = expected.width / 2;
            const int cy = expected.height / 2;
            // Just inside each corner: red at the top, green bottom left,
            // blue bottom right.
            const unsigned long top = picture.At(cx, static_cast<int>(cy - 0.7 * u));
            const unsigned long left = picture.At(static_cast<int>(cx - 0.6 * u),
                                                  static_cast<int>(cy + 0.55 * u));
            const unsigned long right = picture.At(static_cast<int>(cx + 0.6 * u),
                                                   static_cast<int>(cy + 0.55 * u));
            seen << "drawn " << box << " (expected " << expected.Bounds() << "), corners "
                 << ToRgb(top) << " " << ToRgb(left) << " " << ToRgb(right) << ", window corner "
                 << ToRgb(picture.At(0, 0));
            return Close(box, expected.Bounds()) && Dominant(top) == 0 && Dominant(left) == 1 &&
                   Dominant(right) == 2 && Near(picture.At(0, 0), ground);
        }, changeBound);
        if (shown) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "at " << expected.width << "x" << expected.height
                                           << ", zoom " << expected.zoom << ": " << seen.str();
    }

    void Quit(Window window)
    {
        Focus(window);
        PressKey(desktop, XK_Escape);
        ExpectQuitsCleanly();
    }
};

TEST_F(Shader, KeepsItsProportionsAtEveryAspect)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(ShowsTheTriangle(window, {640, 480, 1.0}));
    for (const auto& size : {std::make_pair(800, 400), std::make_pair(300, 600)}) {
        Resize(desktop, window, size.first, size.second);
        EXPECT_TRUE(ShowsTheTriangle(window, {size.first, size.second, 1.0}));
    }
    Quit(window);
}

TEST_F(Shader, TheWheelZoomsAndADragTurns)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(ShowsTheTriangle(window, {640, 480, 1.0}));

    TurnWheel(desktop, window, 4);
    EXPECT_TRUE(ShowsTheTriangle(window, {640, 480, 1.25})) << "after the wheel turned up";
    TurnWheel(desktop, window, 5);
    TurnWheel(desktop, window, 5);
    EXPECT_TRUE(ShowsTheTriangle(window, {640, 480, 0.8})) << "after the wheel turned down twice";

    const Picture before = Capture(desktop, window);
    DragFromCentre(desktop, window, 60);
    int changed = 0;
    EXPECT_TRUE(WaitUntil([&] {
        const Picture after = Capture(desktop, window);
        changed = 0;
        for (size_t i = 0; i < after.pixels.size() && i < before.pixels.size(); ++i) {
            changed += after.pixels[i] != before.pixels[i];
        }
        return changed > 5000;
    }, changeBound)) << "the drag changed " << changed << " pixels";
    Quit(window);
}

TEST_F(Shader, WithoutOpenGl20SaysWhatIsMissing)
{
    // Mesa's driver then reports OpenGL 1.4, without GLSL.
    Launch({}, {{"MESA_GL_VERSION_OVERRIDE", "1.4"}});
    ExpectFailsWithOneLine(
        "Can't init GL: vertex buffers and GLSL need OpenGL 2.0, and this driver offers OpenGL 1.4");
}

} // namespace
