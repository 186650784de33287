// The square's application hooks: nothing to set up beyond the activity
// flags the loop starts from.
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
}
