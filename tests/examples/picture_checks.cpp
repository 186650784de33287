/*
 * Turns captured pixels into colours, boxes and counts that tests can compare, and plays pointer
 * input into a window. Bounds scans a whole picture with the caller's test for the box a shape
 * fills; MixedPixelsAround takes such a box and uses Near to find blended pixels along its edges.
 * DragFromCentre and TurnWheel first put the pointer at the window's centre, so their button
 * presses land there.
 */
#include "picture_checks.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

Rgb ToRgb(unsigned long pixel)
{
    // One byte a channel, red highest: 0xff991a gives 255, 153, 26.
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
}

std::ostream& operator<<(std::ostream& out, const Rgb& colour)
{
    return out << "rgb(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

bool Near(unsigned long pixel, const Rgb& colour, int tolerance)
{
    const Rgb seen = ToRgb(pixel);
    return std::abs(seen.red - colour.red) <= tolerance &&
           std::abs(seen.green - colour.green) <= tolerance &&
           std::abs(seen.blue - colour.blue) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << box.Width() << "x" << box.Height() << " at (" << box.left << ", " << box.top
               << ")";
}

Box Bounds(const Picture& picture, const std::function<bool(unsigned long)>& inside)
{
    // Starts inside out, so the first match sets all four sides: a lone pixel at (5, 7) gives 5,
    // 7, 6, 8.
    Box box{picture.width, picture.height, 0, 0};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (inside(picture.At(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    // Without a match the sides are still inside out; the default box has zero sides, not negative
    // ones.
    return box.Empty() ? Box() : box;
}

int MixedPixelsAround(const Picture& picture, const Box& box, const Rgb& inside,
                      const Rgb& outside, int reach)
{
    const auto nearEdge = [&](int at, int low, int high) {
        return std::abs(at - low) <= reach || std::abs(at - high) <= reach;
    };
    int mixed = 0;
    // Clamped, since a box at the picture's border would otherwise send At beyond it.
    for (int y = std::max(0, box.top - reach); y < std::min(picture.height, box.bottom + reach);
         ++y) {
        for (int x = std::max(0, box.left - reach);
             x < std::min(picture.width, box.right + reach); ++x) {
            // Pixels deeper inside the box than `reach` are skipped, whatever their colour.
            const bool edge = nearEdge(x, box.left, box.right) || nearEdge(y, box.top, box.bottom);
            const unsigned long pixel = picture.At(x, y);
            mixed += edge && !Near(pixel, inside) && !Near(pixel, outside) ? 1 : 0;
        }
    }
    return mixed;
}

namespace {

void PointAtCentre(Desktop& desktop, Window window)
{
    const Area area = ScreenArea(desktop, window);
    MovePointer(desktop, area.x + area.width / 2, area.y + area.height / 2);
    Flush(desktop);
    std::this_thread::sleep_for(Milliseconds(50));
}

} // namespace

void DragFromCentre(Desktop& desktop, Window window, int dx)
{
    PointAtCentre(desktop, window);
    const Area area = ScreenArea(desktop, window);
    SetButton(desktop, 1, true);
    Flush(desktop);
    const int steps = 10;
    for (int step = 1; step <= steps; ++step) {
        // Multiplied before divided, so the last step lands exactly on `dx`: 25 goes 2, 5, 7 and
        // on to 25.
        MovePointer(desktop, area.x + area.width / 2 + dx * step / steps, area.y + area.height / 2);
        Flush(desktop);
        std::this_thread::sleep_for(Milliseconds(10));
    }
    SetButton(desktop, 1, false);
    Flush(desktop);
}

void TurnWheel(Desktop& desktop, Window window, unsigned button)
{
    PointAtCentre(desktop, window);
    SetButton(desktop, button, true);
    SetButton(desktop, button, false);
    Flush(desktop);
}
