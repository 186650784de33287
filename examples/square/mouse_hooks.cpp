// Dragging with the left button turns the square: a pixel to the right is
// half a degree clockwise.
#include "square.h"

#include <vantrel/vantrel.h>

#include <cmath>

void OnMouseDrag(Sint16 xrel, Sint16 /*yrel*/)
{
    squareTurn = std::fmod(squareTurn - 0.5f * static_cast<float>(xrel), 360.0f);
}
