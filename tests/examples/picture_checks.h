// Reading a program's picture back: colours within a tolerance, and the
// box that a shape's pixels fill.
#pragma once

#include "desktop.h"

#include <functional>
#include <ostream>

struct Rgb {
    int red, green, blue;
};
Rgb ToRgb(unsigned long pixel);
std::ostream& operator<<(std::ostream& out, const Rgb& colour);

// Each channel within `tolerance` of the colour's.
bool Near(unsigned long pixel, const Rgb& colour, int tolerance = 4);

// The smallest box holding every pixel for which `inside` holds; empty
// when none does. Right and bottom are one past the last pixel.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
};
std::ostream& operator<<(std::ostream& out, const Box& box);
Box Bounds(const Picture& picture, const std::function<bool(unsigned long)>& inside);

// Pixels around a box's edges, `reach` either side, that are neither of the
// two colours: 0 where a shape is drawn in the output's own pixels, about 2
// per edge pixel where a compositor scaled it up with a blur.
int MixedPixelsAround(const Picture& picture, const Box& box, const Rgb& inside,
                      const Rgb& outside, int reach = 3);

// A drag with the left button from the window's centre, `dx` pixels to the
// right in small steps, as a hand moves.
void DragFromCentre(Desktop& desktop, Window window, int dx);
// One turn of the wheel: button 4 is up, 5 is down.
void TurnWheel(Desktop& desktop, Window window, unsigned button);
