// Entry and start-up order. Every fatal failure prints one line and ends the
// process with status 1; SDL_Quit, registered at exit, releases what SDL owns.
#include "core/platform.h"

#include "core/display.h"

#include <cstdlib>
#include <cstring>

// SDL's headers rename main on Windows, for SDLmain's WinMain to call; the
// skeleton's main is the program's entry itself, so that its standard
// output is the console's (SDLmain sends it into stdout.txt).
#if defined(_WIN32) && defined(main)
#undef main
#endif

int programArgc = 0;
char** programArgv = nullptr;

namespace vantrel {

namespace {

// What the window is captioned where nothing else is declared.
const char* ProgramName(char** argv)
{
    if (!argv || !argv[0]) {
        return "";
    }
    const char* slash = strrchr(argv[0], '/');
#ifdef _WIN32
    // Windows names the program by a path in either kind of slash
    // ("Z:\\games\\name.exe" is captioned "name.exe").
    const char* backslash = strrchr(argv[0], '\\');
    slash = backslash > slash ? backslash : slash;
#endif
    return slash ? slash + 1 : argv[0];
}

// The program's own say over this run, before SDL starts: usage and
// options work without a display, and no window opens for nothing.
void ConfigureRun(int argc, char** argv)
{
    if (!settings.caption) {
        settings.caption = ProgramName(argv);
    }
    const int status = ConfigureProgram(argc, argv, &settings);
    if (status >= 0) {
        exit(status);
    }
    if (!settings.caption) {
        settings.caption = "";
    }
    windowCaption = settings.caption;
}

void OpenSdl()
{
    // SDL itself first, then its video. SDL2 beneath the compatibility
    // library joins the session bus as it starts, and where there is none
    // starts one (dbus-launch, a child): not while the video's start holds
    // a setting of its own in the environment.
    if (SDL_Init(0) < 0 || StartSdlVideo(settings.takesText) < 0) {
        PrintLine("Unable to open SDL", SDL_GetError());
        exit(1);
    }
    if (SDL_EnableKeyRepeat(SDL_DEFAULT_REPEAT_DELAY, SDL_DEFAULT_REPEAT_INTERVAL) < 0) {
        PrintLine("Unable to Enable Key Repeat", SDL_GetError());
    }
    QuitSdlAtExit();
}

// Ends the program after a hook returned false: SDL's error text, which
// the hook found empty, or, where it set none, the hook's name.
[[noreturn]] void EndAfterFailedHook(const char* step, const char* hook)
{
    const char* error = SDL_GetError();
    PrintLine(step, error && *error ? error : hook);
    exit(1);
}

// The OpenGL side, in the order a program's hooks can count on: its
// ResizeViewport may use what GLEW loaded and PrepareGl made.
void PrepareScene()
{
    LoadGlEntryPoints();
    // The libraries leave texts of their own behind while the window opens
    // (the compatibility library's fill of the OpenGL surface, the classic
    // one's refused stereo visual): the hooks start with none.
    SDL_ClearError();
    if (!PrepareGl()) {
        EndAfterFailedHook("Can't init GL", "PrepareGl returned false");
    }
    SetFirstViewport();
}

void StartProgram()
{
    // As the window is now: a program started minimised, or elsewhere than
    // under the pointer, is told so (and sleeps from its first turn).
    const Uint8 state = SDL_GetAppState();
    appActive = (state & SDL_APPACTIVE) != 0;
    mouseFocus = (state & SDL_APPMOUSEFOCUS) != 0;
    inputFocus = (state & SDL_APPINPUTFOCUS) != 0;
    // Whatever PrepareGl and the first ResizeViewport left is not StartApp's.
    SDL_ClearError();
    if (!StartApp()) {
        EndAfterFailedHook("App init failed", "StartApp returned false");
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
    vantrel::SecureStandardStreams();
    programArgc = argc;
    programArgv = argv;
    vantrel::ConfigureRun(argc, argv);
    vantrel::PrepareStart();
    vantrel::OpenSdl();
    vantrel::OpenVideoSurface();
    vantrel::PrepareScene();
    vantrel::StartProgram();
    vantrel::RunEventLoop();
    vantrel::EndProgram();
}
