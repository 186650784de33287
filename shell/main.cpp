// Entry and start-up order. Every fatal failure prints one line and ends the
// process with status 1; SDL_Quit, registered at exit, releases what SDL owns.
#include "shell/shell.h"

#include "display/display.h"
#include "display/platform.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>

int programArgc = 0;
char** programArgv = nullptr;

namespace vantrel {

namespace {

void OpenSdl()
{
    PrepareVideoDriver();
    // SDL itself first, then its video. SDL2 beneath the compatibility
    // library joins the session bus as it starts, and where there is none
    // starts one (dbus-launch, a child): not while the video's start holds
    // a setting of its own in the environment.
    if (SDL_Init(0) < 0 || StartSdlVideo(programTakesText) < 0) {
        printf("Unable to open SDL: %s\n", SDL_GetError());
        exit(1);
    }
    if (SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL) < 0) {
        printf("Unable to Enable Key Repeat: %s\n", SDL_GetError());
    }
    atexit(SDL_Quit);
}

// The OpenGL side, in the order a program's hooks can count on: its
// ResizeViewport may use what glewInit loaded and PrepareGl made.
void PrepareScene()
{
    // Extensions are optional: the program draws with GL 1.1 alone. On
    // Wayland without X, GLEW's GLX build answers GLEW_ERROR_NO_GLX_DISPLAY
    // after loading the context's entry points all the same.
    glewInit();
    if (!PrepareGl()) {
        printf("Can't init GL: %s\n", SDL_GetError());
        exit(1);
    }
    SetFirstViewport();
}

void StartProgram()
{
    appActive = true;
    mouseFocus = true;
    inputFocus = true;
    if (!StartApp()) {
        printf("App init failed: %s\n", SDL_GetError());
        exit(1);
    }
}

} // namespace

void EndProgram()
{
    StopApp();
    exit(0);
}

} // namespace vantrel

int main(int argc, char* argv[])
{
    programArgc = argc;
    programArgv = argv;
    vantrel::OpenSdl();
    vantrel::OpenVideoSurface();
    vantrel::PrepareScene();
    vantrel::StartProgram();
    vantrel::RunEventLoop();
    vantrel::EndProgram();
}
