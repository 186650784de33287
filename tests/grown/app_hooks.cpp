// Grown application hooks: the buffer PrepareGl made is freed at the stop.
#include "vantrel/scene_state.h"

#include <vantrel/vantrel.h>

bool StartApp()
{
    appActive = true;
    mouseFocus = true;
    inputFocus = true;
    triangleTurn = 0.0f;
    return true;
}

void StopApp()
{
    if (vertexBuffer) {
        glDeleteBuffers(1, &vertexBuffer);
    }
}
