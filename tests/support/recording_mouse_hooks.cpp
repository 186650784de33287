// Mouse hooks that record how the event loop called them.
#include "shell/shell.h"

#include "fake_platform/fake_platform.h"

#include <string>

// std::to_string takes the Uint8 values as numbers, so button 1 is recorded as "1", not as a
// character.
void OnMouseButton(Uint8 button, Uint8 state, Uint16 x, Uint16 y)
{
    fake::Record("OnMouseButton(" + std::to_string(button) + ", " + std::to_string(state) + ", " +
                 std::to_string(x) + ", " + std::to_string(y) + ")");
}

// Signs are kept: a drag of 5, -5 is recorded as "OnMouseDrag(5, -5)".
void OnMouseDrag(Sint16 xrel, Sint16 yrel)
{
    fake::Record("OnMouseDrag(" + std::to_string(xrel) + ", " + std::to_string(yrel) + ")");
}

void OnMouseHover(Sint16 xrel, Sint16 yrel)
{
    fake::Record("OnMouseHover(" + std::to_string(xrel) + ", " + std::to_string(yrel) + ")");
}
