// Application start and stop hooks: the place for the program's own set-up
// and tear-down around the event loop.
#include <vantrel/vantrel.h>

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
