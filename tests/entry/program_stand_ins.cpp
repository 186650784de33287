#include "program_stand_ins.h"

#include "display/display.h"
#include "fake_platform/fake_platform.h"
#include "shell/shell.h"

bool prepareGlResult = true;
bool startAppResult = true;
int startSdlVideoResult = 0;

const bool programTakesText = false;

SDL_Surface* screen = nullptr;

void PrepareVideoDriver()
{
    fake::Record("PrepareVideoDriver");
}

int StartSdlVideo(bool takesText)
{
    fake::Record(takesText ? "StartSdlVideo(true)" : "StartSdlVideo(false)");
    if (startSdlVideoResult < 0) {
        SDL_SetError("no video driver");
    }
    return startSdlVideoResult;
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
