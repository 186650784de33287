#include "program_stand_ins.h"

#include "core/display.h"
#include "core/platform.h"
#include "fake_platform/fake_platform.h"

#include <GL/glew.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

bool prepareGlResult = true;
bool startAppResult = true;
const char* hookError = nullptr;
bool recordArguments = false;
int startSdlVideoResult = 0;
bool recordStreams = false;
bool breakAPipe = false;

namespace {

const char* StreamIs(int fd)
{
    struct stat stream = {};
    struct stat null = {};
    if (fstat(fd, &stream) != 0) {
        return "closed";
    }
    const bool isNull = stat("/dev/null", &null) == 0 && S_ISCHR(stream.st_mode) &&
                        stream.st_rdev == null.st_rdev;
    return isNull ? "null" : "open";
}

void BreakAPipe()
{
    int ends[2];
    if (pipe(ends) != 0) {
        return;
    }
    close(ends[0]);
    const bool failed = write(ends[1], "x", 1) < 0;
    fake::Record(std::string("write to a broken pipe: ") + (failed ? strerror(errno) : "written"));
    close(ends[1]);
    const int status = system("kill -PIPE $$");
    const bool died = WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE;
    fake::Record(std::string("a child's SIGPIPE: ") + (died ? "default" : "ignored"));
}

} // namespace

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

// As declared, over vantrel's own.
VantrelSettings settings = [] {
    VantrelSettings declared = {};
    declared.caption = "Declared";
    declared.width = 640;
    declared.height = 480;
    declared.depthBits = 16;
    declared.stereo = true;
    return declared;
}();

// The watch on the start is the real program's: its signals and bound
// have no place in a run on the fake.
void PrepareStart()
{
    fake::Record("PrepareStart");
    if (recordStreams) {
        fake::Record(std::string("standard streams: ") + StreamIs(0) + " " + StreamIs(1) + " " +
                     StreamIs(2));
    }
}

int StartSdlVideo(bool takesText)
{
    fake::Record(takesText ? "StartSdlVideo(true)" : "StartSdlVideo(false)");
    if (startSdlVideoResult < 0) {
        SDL_SetError("no video driver");
    }
    return startSdlVideoResult;
}

// As the desktop's platform registers it.
void QuitSdlAtExit()
{
    atexit(SDL_Quit);
}

// The lines as the desktop's platform writes them, on standard output.
void PrintLine(const char* what, const char* why)
{
    printf("%s: %s\n", what, why);
}

// GLEW, as the desktop's platform starts it.
void LoadGlEntryPoints()
{
    glewInit();
}

void OpenVideoSurface()
{
    fake::Record(std::string("OpenVideoSurface, captioned \"") + windowCaption + "\"");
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
    if (breakAPipe) {
        BreakAPipe();
    }
}

} // namespace vantrel

const char* windowCaption = nullptr;

// The skeleton's, defined where the loop is.
bool appActive = false;
bool mouseFocus = false;
bool inputFocus = false;
