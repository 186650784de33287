/*
 * Judges whether a captured picture shows the triangle where the expected size and zoom put it.
 * Expected derives the box from the window's shorter side; ShowsTheTriangle keeps capturing,
 * comparing the drawn pixels' box and the colour near each corner, until all agree or the wait
 * ends. The last capture's findings go into the failure message.
 */
#include "shader_checks.h"

#include "on_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

const Rgb ground = {26, 26, 26};

// Wider than Near's usual tolerance of 4, so pixels barely tinted by the triangle still count as
// ground: channels from 14 to 38.
bool Drawn(unsigned long pixel)
{
    return !Near(pixel, ground, 12);
}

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
        // The modulo wraps to the other two channels, which must both be dark: (200, 60, 40) gives
        // 0, (200, 120, 40) gives -1.
        if (channels[i] > 150 && channels[(i + 1) % 3] < 100 && channels[(i + 2) % 3] < 100) {
            return i;
        }
    }
    return -1;
}

} // namespace

double Expected::Unit() const
{
    return std::min(width, height) / 2.0 * zoom;
}

Box Expected::Bounds() const
{
    const double u = Unit();
    // y grows downwards: 640x480 at zoom 1 has a unit of 240 and a box from (152, 48) to (488,
    // 384).
    return {static_cast<int>(width / 2.0 - 0.7 * u), static_cast<int>(height / 2.0 - 0.8 * u),
            static_cast<int>(width / 2.0 + 0.7 * u), static_cast<int>(height / 2.0 + 0.6 * u)};
}

testing::AssertionResult ShowsTheTriangle(const std::function<Picture()>& capture,
                                          const Expected& expected)
{
    std::ostringstream seen;
    const bool shown = WaitUntil([&] {
        const Picture picture = capture();
        seen.str("");
        // Checked first, as the points sampled below come from the expected size and could lie
        // outside a smaller picture.
        if (picture.width != expected.width || picture.height != expected.height) {
            seen << "a " << picture.width << "x" << picture.height << " window";
            return false;
        }
        const Box box = Bounds(picture, Drawn);
        const double u = expected.Unit();
        const int cx = expected.width / 2;
        const int cy = expected.height / 2;
        // Just inside each corner: red at the top, green bottom left, blue
        // bottom right.
        const unsigned long top = picture.At(cx, static_cast<int>(cy - 0.7 * u));
        // At 640x480 and zoom 1 this is (176, 372), 12 pixels above the bottom edge.
        const unsigned long left =
            picture.At(static_cast<int>(cx - 0.6 * u), static_cast<int>(cy + 0.55 * u));
        const unsigned long right =
            picture.At(static_cast<int>(cx + 0.6 * u), static_cast<int>(cy + 0.55 * u));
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
