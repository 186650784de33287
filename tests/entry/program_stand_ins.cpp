#include "program_stand_ins.h"

#include "display/display.h"
#include "fake_platform/fake_platform.h"
#include "shell/shell.h"

#include <string>

bool prepareGlResult = true;
bool startAppResult = true;
bool recordArguments = false;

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

void PrepareVideoDriver()
{
    fake::Record("PrepareVideoDriver");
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
