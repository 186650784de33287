// The fixture every end-to-end test shares: a fresh virtual desktop, and
// the program under test started on it, on the SDL 1.2 library this run was
// given.
#pragma once

#include "desktop.h"
#include "process.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Set from the command line: the program under test, and which SDL 1.2
// library it runs on, the installed one or one unpacked into the build tree
// and picked through LD_LIBRARY_PATH.
extern std::string programPath;
extern std::string library;
extern std::string libraryPath;
// The sanitizer build's leak suppressions; empty for the release build.
extern std::string leakSuppressions;
// False (--leak-check off) runs a sanitizer build without its leak check.
extern bool leakCheck;
// Whether the program under test is a sanitizer build.
bool Sanitized();

// What starts the program, before its path (--launcher, once a word): none
// for a program of this machine's, wine for a Windows one.
extern std::vector<std::string> launcher;
// The program's command line: its launcher, its path and its own arguments.
std::vector<std::string> ProgramCommand();
// How the program under test is started wherever it runs: on the library
// this run was given, with the sanitizers' options.
std::vector<EnvChange> ProgramRuntime();

// The window manager the desktops run, openbox unless told otherwise.
extern WindowManagerProgram windowManagerProgram;

extern const Milliseconds windowBound;
extern const Milliseconds changeBound;
extern const Milliseconds exitBound;
extern const Milliseconds lostServerBound;
// A colour no program is likely to draw, for a window's own background
// where a test must see whether the program draws all of it: not white nor
// any other colour of full and empty channels, nor one a blend of pure
// red, green and blue gives (channels summing to 255), which a program's
// text and shading hit exactly so often.
const unsigned long undrawn = 0x17e8c1;
// The caption of the program's window (--caption; vantrel's by default),
// which the tests check where they say so, unless the program changes its
// caption as it runs (--caption-changes). Windows are found by the
// program's process, whatever their caption.
extern std::string caption;
extern bool captionChanges;
// True (--quiet) for a program that writes nothing on standard error on a
// normal run, as vantrel and the examples promise: the checks of a normal
// end then look at it too. A grown program may print there as it likes.
extern bool quiet;
// A normal end: status 0, no diagnostic line (nothing at all on standard
// output for a program that prints nothing), and, for a quiet program,
// nothing on standard error.
void ExpectEndedCleanly(const Process& program);
// The first size declared with the program (--size WxH; 640x480 by default).
extern int firstWidth;
extern int firstHeight;
// The size limits and shape declared with the program (--min-size=WxH,
// --max-size=WxH, --aspect-ratio=W:H; 0 for none), which it keeps while
// windowed, whoever resizes its window.
struct SizeLimits {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    int aspectWidth = 0, aspectHeight = 0;
};
extern SizeLimits sizeLimits;
bool SizeLimited();
// Whether a window of width x height keeps them: within the limits, and at
// the aspect ratio to a pixel.
bool KeepsSizeLimits(int width, int height);
// width x height within the limits, side by side.
std::pair<int, int> WithinSizeLimits(int width, int height);
// Reads one of the options above; false where `option` is none of them or
// its value is not one.
bool ReadSizeLimit(const std::string& option);
// The program's own command line for every run (--program-argument, once
// for each), before whatever a test adds.
extern std::vector<std::string> programArguments;
// The program's picture as declared (--picture, once for each check): a
// colour at a point, "[WxH] X,Y R,G,B[~T]".
extern std::vector<std::string> declaredPicture;
// What the program promises beyond the skeleton, which the checks then hold
// it to: it prints nothing of its own (--prints-nothing), so that a normal
// run leaves standard output empty and a failure prints the skeleton's line
// alone; it takes no options (--takes-no-options), so that arguments change
// nothing. A program that prints what it does, or reads its options, is
// judged by what the skeleton prints and does alone.
extern bool printsNothing;
extern bool takesNoOptions;

// What the skeleton itself prints on standard output: one line for a
// failure, beginning with one of these, and nothing else.
extern const std::vector<std::string> diagnosticLines;
// The lines of the program's standard output that begin with `beginning`.
int LinesBeginningWith(const Process& program, const std::string& beginning);
// The output of a run in which nothing failed: empty where the program
// prints nothing, and none of the skeleton's diagnostic lines in any case.
void ExpectNoDiagnosticLine(const Process& program);

class OnDesktop : public testing::Test {
public:
    // The folder of the test binary, where the modules it uses are built.
    static std::string TestFolder();

protected:
    void SetUp() override;
    // Launches with the module `name` (built beside the test) preloaded.
    void LaunchPreloading(const std::string& name, std::vector<EnvChange> env = {},
                          const std::vector<std::string>& arguments = {});
    void TearDown() override;
    virtual DesktopOptions Options();

    void Launch(const std::vector<std::string>& arguments = {}, std::vector<EnvChange> env = {});
    // Launches with a witness preloaded that writes "teardown witness" on
    // standard error when SDL_Quit runs.
    void LaunchWatchingTeardown();
    // Launches with every frame made to take 100 ms, as on a slow machine or
    // with a heavy scene: input then piles up between frames.
    void LaunchWithSlowFrames();
    // Waits for the program's window to be mapped and captioned, and returns
    // it (0 if none).
    Window AwaitWindow();
    // The window's caption is the one the program declared, unless it
    // changes its caption as it runs.
    void ExpectDeclaredCaption(Window window);
    // Makes the window the one that keyboard input goes to: through the
    // window manager, or directly where there is none.
    void Focus(Window window);
    // F1 covers the screen, a second F1 brings the window back at its first
    // size, and Escape then quits cleanly, each key held `hold`. The bare
    // screen must not be black.
    void ExpectF1SwitchesToFullscreenAndBack(Window window,
                                             Milliseconds hold = Milliseconds(150));
    // Status 0 and no diagnostic line.
    void ExpectQuitsCleanly();
    // Kills the X server under the program, which must then end with
    // status 1 within lostServerBound.
    void ExpectEndsPromptlyWhenTheXServerDies();
    // Status 1, one line on standard output that begins with `beginning`
    // (and nothing else, where the program prints nothing), and no window.
    void ExpectFailsWithOneLine(const std::string& beginning);
    // True when no bit of the bare desktop shows: the program covers it all.
    bool CoversTheScreen();
    // True when none of the window shows the colour `undrawn`, which a test
    // gives the window's own background: the program draws all of it.
    bool DrawnAllOver(Window window);
    // True when the window is `width`x`height` and so is the drawable
    // window inside it, where the library has one: the program has
    // followed a resize to that size.
    bool FollowedTo(Window window, int width, int height);
    // Resized by another client to `width` x `height`, the window takes a
    // size that keeps the program's size limits and shape (the window
    // manager's doing, or the program's where none runs), which the
    // program then draws all over, and keeps it.
    void ExpectKeepsSizeLimitsResizedTo(Window window, int width, int height);
    // Minimises the window through the window manager: false when it is not
    // iconic within changeBound.
    bool Minimise(Window window);
    double CpuOver(Milliseconds interval);
    // A PATH that finds the script `script` as the program `name`, in a
    // folder of the test's own, before the user's PATH.
    std::string PathWithProgram(const std::string& name, const std::string& script);
    // True when the program runs on the compatibility library, on SDL2.
    static bool OnSdl2();

    Desktop desktop;
    bool windowManager = true; // the desktop runs one
    std::vector<int> closedStreams; // the standard streams Launch starts it without
    Process program;
};
