#include "program_stand_ins.h"

#include "display/display.h"
#include "fake_platform/fake_platform.h"
#include "shell/shell.h"

bool prepareGlResult = true;
bool startAppResult = true;

SDL_Surface* screen = nullptr;

void PrepareVideoDriver()
{
    fake::Record("PrepareVideoDriver");
}

void OpenVideoSurface()
{
    fake::Record("OpenVideoSurface");
}

bool PrepareGl()
{
    fake::Record("PrepareGl");
    return prepareGlResult;
}

bool StartApp()
{
    fake::Record("StartApp");
    return startAppResult;
}

void RunEventLoop()
{
    fake::Record("RunEventLoop");
}

void StopApp()
{
    fake::Record("StopApp");
}
