#include "program_stand_ins.h"

#include "display/display.h"
#include "fake_platform/fake_platform.h"
#include "shell/shell.h"

#include <string>

bool prepareGlResult = true;
bool startAppResult = true;
bool recordArguments = false;
int startSdlVideoResult = 0;

bool PrepareGl()
{
    fake::Record("PrepareGl");
    return prepareGlResult;
}

bool StartApp()
{
    fake::Record(std::string("StartApp, flags ") + (appActive && mouseFocus && inputFocus ? "set"
                                                                                        : "unset"));
    return startAppResult;
}

void StopApp()
{
    fake::Record("StopApp");
}

namespace vantrel {

extern const bool programTakesText = false;
extern const bool fullscreenChangesMode = false;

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

void SetFirstViewport()
{
    fake::Record("SetFirstViewport");
}

void RunEventLoop()
{
    fake::Record("RunEventLoop");
    if (recordArguments) {
        std::string line = "command line: " + std::to_string(programArgc);
        for (int i = 0; i < programArgc; ++i) {
            line += std::string(" [") + programArgv[i] + "]";
        }
        fake::Record(line);
    }
}

} // namespace vantrel

// The skeleton's, defined where the loop is.
bool appActive = false;
bool mouseFocus = false;
bool inputFocus = false;
