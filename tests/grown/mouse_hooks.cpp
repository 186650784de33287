// Grown mouse hooks: a drag turns the triangle, the wheel turns it in steps.
#include "vantrel/scene_state.h"

#include <vantrel/vantrel.h>

void OnMouseButton(Uint8 button, Uint8 /*state*/, Uint16 /*x*/, Uint16 /*y*/)
{
    if (button == SDL_BUTTON_WHEELUP) {
        triangleTurn += 15.0f;
    } else if (button == SDL_BUTTON_WHEELDOWN) {
        triangleTurn -= 15.0f;
    }
}

void OnMouseDrag(Sint16 xrel, Sint16 yrel)
{
    triangleTurn += static_cast<float>(xrel - yrel);
}

void OnMouseHover(Sint16 /*xrel*/, Sint16 /*yrel*/)
{
}
