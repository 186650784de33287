// Dragging with the left button turns the triangle; the wheel zooms it.
#include "shader.h"

#include <vantrel/vantrel.h>

#include <algorithm>
#include <cmath>

float viewTurn = 0.0f;
float viewZoom = 1.0f;

namespace {

const float zoomStep = 1.25f;
const float nearest = 0.1f;
const float farthest = 10.0f;

} // namespace

void OnMouseButton(Uint8 button, Uint8 /*state*/, Uint16 /*x*/, Uint16 /*y*/)
{
    // SDL 1.2 reports the wheel as buttons 4 (up) and 5 (down).
    if (button == SDL_BUTTON_WHEELUP) {
        viewZoom = std::min(viewZoom * zoomStep, farthest);
    } else if (button == SDL_BUTTON_WHEELDOWN) {
        viewZoom = std::max(viewZoom / zoomStep, nearest);
    }
}

void OnMouseDrag(Sint16 xrel, Sint16 /*yrel*/)
{
    // A pixel to the right turns it a hundredth of a radian clockwise.
    viewTurn = std::fmod(viewTurn - 0.01f * static_cast<float>(xrel), 6.2831853f);
}
