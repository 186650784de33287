#include "program_stand_ins.h"

#include "display/display.h"
#include "fake_platform/fake_platform.h"
#include "shell/shell.h"

#include <string>

bool prepareGlResult = true;
bool startAppResult = true;
const char* hookError = nullptr;
bool recordArguments = false;
int startSdlVideoResult = 0;

namespace {

// A hook's start names an error text that SDL still holds; a failing hook
// sets its own where told to.
std::string ErrorFound()
{
    const std::string error = SDL_GetError();
    return error.empty() ? "" : ", SDL error \"" + error + "\"";
}

bool Answer(bool result)
{
    if (!result && hookError) {
        SDL_SetError("%s", hookError);
    }
    return result;
}

} // namespace

bool PrepareGl()
{
    fake::Record("PrepareGl" + ErrorFound());
    return Answer(prepareGlResult);
}

bool StartApp()
{
    const std::string flags = appActive && mouseFocus && inputFocus
                                  ? "set"
                                  : std::string("active ") + (appActive ? "1" : "0") +
                                        ", mouse " + (mouseFocus ? "1" : "0") + ", input " +
                                        (inputFocus ? "1" : "0");
    fake::Record("StartApp, flags " + flags + ErrorFound());
    return Answer(startAppResult);
}

void StopApp()
{
    fake::Record("StopApp");
}

namespace vantrel {

extern const bool programTakesText = false;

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
