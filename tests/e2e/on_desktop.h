// The fixture every end-to-end test shares: a fresh virtual desktop, and
// the program under test started on it, on the SDL 1.2 library this run was
// given.
#pragma once

#include "desktop.h"
#include "process.h"

#include <gtest/gtest.h>

#include <string>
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

// How the program under test is started wherever it runs: on the library
// this run was given, with the sanitizers' options.
std::vector<EnvChange> ProgramRuntime();

// The window manager the desktops run, openbox unless told otherwise.
extern WindowManagerProgram windowManagerProgram;

extern const Milliseconds windowBound;
extern const Milliseconds changeBound;
extern const Milliseconds exitBound;
extern const Milliseconds lostServerBound;
// White: a colour none of the programs under test draws, for a window's own
// background where a test must see whether the program draws all of it.
const unsigned long undrawn = 0xffffff;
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
// A normal end: status 0, nothing on standard output, and, for a quiet
// program, nothing on standard error.
void ExpectEndedCleanly(const Process& program);
// The first size declared with the program (--size WxH; 640x480 by default).
extern int firstWidth;
extern int firstHeight;

class OnDesktop : public testing::Test {
protected:
    void SetUp() override;
    // Launches with the module `name` (built beside the test) preloaded.
    void LaunchPreloading(const std::string& name);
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
    void ExpectQuitsCleanly();
    // Kills the X server under the program, which must then end with
    // status 1 within lostServerBound.
    void ExpectEndsPromptlyWhenTheXServerDies();
    // Status 1, one line on standard output that begins with `beginning`,
    // and no window.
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
    double CpuOver(Milliseconds interval);

    Desktop desktop;
    bool windowManager = true; // the desktop runs one
    std::vector<int> closedStreams; // the standard streams Launch starts it without
    Process program;
};
