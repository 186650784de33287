// The shader example's picture, wherever it is read back from: the
// triangle where it belongs in a picture of the window, its corners red,
// green and blue.
#pragma once

#include "picture_checks.h"

#include <gtest/gtest.h>

#include <functional>

// A picture of the window at `width` x `height`, the triangle zoomed by
// `zoom`: one unit is half the shorter side, the triangle spans 1.4 units
// across, from 0.8 above the centre to 0.6 below.
struct Expected {
    int width, height;
    double zoom;
    double Unit() const;
    Box Bounds() const;
};

// Waits until `capture` gives a picture of the expected size showing the
// triangle where it belongs; says what it saw otherwise.
testing::AssertionResult ShowsTheTriangle(const std::function<Picture()>& capture,
                                          const Expected& expected);
