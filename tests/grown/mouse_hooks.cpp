// Grown mouse hooks: a drag turns the triangle, the wheel turns it in
// steps, at most two turns either way.
#include "scene_state.h"

#include <vantrel/vantrel.h>

#include <algorithm>

namespace {

const float wheelStep = 15.0f;
const float wheelReach = 720.0f;

} // namespace

void OnMouseButton(Uint8 button, Uint8 /*state*/, Uint16 /*x*/, Uint16 /*y*/)
{
    // std::clamp is C++17's: the lint tests of the grown tree must read the code as such.
    if (button == SDL_BUTTON_WHEELUP) {
        triangleTurn = std::clamp(triangleTurn + wheelStep, -wheelReach, wheelReach);
    } else if (button == SDL_BUTTON_WHEELDOWN) {
        triangleTurn = std::clamp(triangleTurn - wheelStep, -wheelReach, wheelReach);
    }
}

void OnMouseDrag(Sint16 xrel, Sint16 yrel)
{
    triangleTurn += static_cast<float>(xrel - yrel);
}

void OnMouseHover(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}
