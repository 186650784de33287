// Dragging with the left button turns the square: a pixel to the right is
// half a degree clockwise.
#include "square.h"

#include "shell/shell.h"

#include <cmath>

void OnMouseButton(Uint8 /*button*/, Uint8 /*state*/, Uint16 /*x*/, Uint16 /*y*/)
{
}

void OnMouseDrag(Sint16 xrel, Sint16 /*yrel*/)
{
    squareTurn = std::fmod(squareTurn - 0.5f * static_cast<float>(xrel), 360.0f);
}

void OnMouseHover(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}
