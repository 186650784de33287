#include "program_stand_ins.h"

#include "display/display.h"
#include "fake_platform/fake_platform.h"
#include "shell/shell.h"

#include <string>

bool prepareGlResult = true;
bool startAppResult = true;
bool recordArguments = false;
int startSdlVideoResult = 0;

int configureProgramResult = VANTREL_RUN;
void (*configureProgramChange)(VantrelSettings* settings) = nullptr;

int ConfigureProgram(int /*argc*/, char** /*argv*/, VantrelSettings* settings)
{
    fake::Record(std::string("ConfigureProgram(\"") + settings->caption + "\")");
    if (configureProgramChange) {
        configureProgramChange(settings);
    }
    return configureProgramResult;
}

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

// As declared; a caption left out is null.
VantrelSettings settings = {
    "Declared", 640, 480, 16, 0, 0, 0, 0, true, false, false, false, false, false, false,
};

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
    fake::Record(std::string("OpenVideoSurface, captioned \"") + windowCaption + "\"");
}

void SetFirstViewport()
{
    fake::Record("SetFirstViewport");
}

void WatchQuitSignals()
{
    fake::Record("WatchQuitSignals");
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

const char* windowCaption = nullptr;

// The skeleton's, defined where the loop is.
bool appActive = false;
bool mouseFocus = false;
bool inputFocus = false;
