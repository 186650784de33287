// The shader example's application hooks: the loop starts active, and the
// GL objects PrepareGl made are freed at the stop, while the context that
// owns them is still current.
#include "shader.h"

#include "shell/shell.h"

bool StartApp()
{
    appActive = true;
    mouseFocus = true;
    inputFocus = true;
    return true;
}

void StopApp()
{
    FreeGlObjects();
}
