// The shader example's stop hook: the GL objects PrepareGl made are freed
// while the context that owns them is still current.
#include "shader.h"

#include <vantrel/vantrel.h>

void StopApp()
{
    FreeGlObjects();
}
