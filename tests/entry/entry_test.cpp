// The entry: start-up order, the fatal failures, and what does not matter.
#include "program_stand_ins.h"

#include "core/display.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

int SDL_main(int argc, char* argv[]);

namespace {

using Calls = std::vector<std::string>;

// SDL alone, then its video, as the program declared it takes no text.
const std::string sdlInit = "SDL_Init(0x0)";
const std::string sdlVideo = "StartSdlVideo(false)";
const std::string keyRepeat = "SDL_EnableKeyRepeat(500, 30)";

// The first viewport once glewInit and PrepareGl are done, so that a
// program's ResizeViewport can use what they made; the activity flags set
// before StartApp. The error text SDL was left with as it started (here
// "stale error") is gone when the hooks start.
// The program's ConfigureProgram first, before SDL starts.
const std::string configure = "ConfigureProgram(\"Declared\")";
const std::string openWindow = "OpenVideoSurface, captioned \"Declared\"";
const Calls normalRun = {
    configure, "PrepareStart", sdlInit, sdlVideo, keyRepeat, openWindow,
    "glewInit", "PrepareGl", "SetFirstViewport", "StartApp, flags set", "RunEventLoop", "StopApp",
    "SDL_Quit",
};

struct Start {
    fake::Script script;
    bool prepareGl = true;
    bool startApp = true;
    int startSdlVideo = 0;
    const char* hookError = nullptr;
};

ChildResult RunMain(const Start& start, std::vector<std::string> args = {"vantrel"})
{
    return RunInChild([&] {
        fake::Reset(start.script, "stale error");
        prepareGlResult = start.prepareGl;
        startAppResult = start.startApp;
        startSdlVideoResult = start.startSdlVideo;
        hookError = start.hookError;
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(&arg[0]);
        }
        argv.push_back(nullptr);
        SDL_main(static_cast<int>(args.size()), argv.data());
    });
}

TEST(Entry, StartsUpInOrderThenStopsWithStatusZero)
{
    const ChildResult run = RunMain(Start());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.calls, normalRun);
}

struct Fatal {
    const char* name;
    Start start;
    const char* line;
    Calls calls;
};

void PrintTo(const Fatal& c, std::ostream* out)
{
    *out << c.name;
}

Start Failing(void (*change)(Start&))
{
    Start start;
    change(start);
    return start;
}

class FatalStartUp : public testing::TestWithParam<Fatal> {};

const Calls failedGlSetUp = {configure, "PrepareStart", sdlInit, sdlVideo, keyRepeat,
                             openWindow, "glewInit", "PrepareGl", "SDL_Quit"};
const Calls failedAppStart = {configure, "PrepareStart", sdlInit, sdlVideo, keyRepeat,
                              openWindow, "glewInit", "PrepareGl", "SetFirstViewport",
                              "StartApp, flags set", "SDL_Quit"};

TEST_P(FatalStartUp, PrintsOneLineAndExitsWithOne)
{
    const Fatal& fatal = GetParam();
    const ChildResult run = RunMain(fatal.start);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, fatal.line);
    EXPECT_EQ(run.calls, fatal.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Entry, FatalStartUp,
    testing::Values(
        // Nothing to release yet: SDL_Quit is not registered.
        Fatal{"SdlDoesNotStart", Failing([](Start& s) { s.script.initResult = -1; }),
              "Unable to open SDL: no video driver\n", {configure, "PrepareStart", sdlInit}},
        Fatal{"SdlVideoDoesNotStart", Failing([](Start& s) { s.startSdlVideo = -1; }),
              "Unable to open SDL: no video driver\n", {configure, "PrepareStart", sdlInit, sdlVideo}},
        // A hook that sets no error of its own is named instead of a text
        // that SDL was left with before it ran.
        Fatal{"GlSetUpFails", Failing([](Start& s) { s.prepareGl = false; }),
              "Can't init GL: PrepareGl returned false\n", failedGlSetUp},
        Fatal{"GlSetUpFailsSayingWhy",
              Failing([](Start& s) { s.prepareGl = false; s.hookError = "no shaders"; }),
              "Can't init GL: no shaders\n", failedGlSetUp},
        Fatal{"AppStartFails", Failing([](Start& s) { s.startApp = false; }),
              "App init failed: StartApp returned false\n", failedAppStart},
        Fatal{"AppStartFailsSayingWhy",
              Failing([](Start& s) { s.startApp = false; s.hookError = "no save folder"; }),
              "App init failed: no save folder\n", failedAppStart}),
    [](const testing::TestParamInfo<Fatal>& info) { return info.param.name; });

// StartApp is told the window as it is, here minimised and away from the
// pointer and the keyboard: not all three flags true.
TEST(Entry, StartAppSeesTheWindowAsItIs)
{
    const std::vector<std::pair<Uint8, std::string>> states = {
        {0, "StartApp, flags active 0, mouse 0, input 0"},
        {SDL_APPMOUSEFOCUS, "StartApp, flags active 0, mouse 1, input 0"},
        {SDL_APPACTIVE | SDL_APPINPUTFOCUS, "StartApp, flags active 1, mouse 0, input 1"},
    };
    for (const auto& [state, told] : states) {
        Start start;
        start.script.appState = state;
        const ChildResult run = RunMain(start);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(std::find(run.calls.begin(), run.calls.end(), told), run.calls.end())
            << "state " << int(state);
    }
}

// Before SDL starts, so without a display too: usage and a wrong option
// end the program with the status the program chose, and nothing else runs.
TEST(Entry, ConfigureProgramMayEndTheProgramBeforeSdlStarts)
{
    for (const int status : {0, 2}) {
        configureProgramResult = status;
        const ChildResult run = RunMain(Start(), {"myprogram", "-h"});
        configureProgramResult = VANTREL_RUN;
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.calls, Calls{configure});
    }
}

TEST(Entry, WhatConfigureProgramChangesIsWhatTheRunHas)
{
    configureProgramChange = [](VantrelSettings* settings) {
        settings->caption = "Chosen";
        settings->takesText = true;
    };
    const ChildResult run = RunMain(Start());
    configureProgramChange = nullptr;
    EXPECT_EQ(run.status, 0);
    Calls expected = normalRun;
    expected[3] = "StartSdlVideo(true)";
    expected[5] = "OpenVideoSurface, captioned \"Chosen\"";
    EXPECT_EQ(run.calls, expected);
}

// A program declared without a caption (built without
// vantrel_add_program) is captioned with its name.
TEST(Entry, AProgramWithoutACaptionIsCaptionedWithItsName)
{
    const ChildResult run = RunInChild([] {
        fake::Reset();
        vantrel::settings.caption = nullptr;
        std::string name = "/usr/local/bin/myprogram";
        char* argv[] = {&name[0], nullptr};
        SDL_main(1, argv);
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.calls.at(0), "ConfigureProgram(\"myprogram\")");
}

TEST(Entry, GoesOnWithoutKeyRepeat)
{
    Start start;
    start.script.keyRepeatResult = -1;
    const ChildResult run = RunMain(start);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "Unable to Enable Key Repeat: key repeat refused\n");
    EXPECT_EQ(run.calls, normalRun);
}

TEST(Entry, IgnoresAFailingGlewInit)
{
    Start start;
    start.script.glewInitResult = 1; // GLEW_ERROR_NO_GL_VERSION
    const ChildResult run = RunMain(start);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.calls, normalRun);
}

TEST(Entry, HandsTheCommandLineToTheProgram)
{
    recordArguments = true;
    const ChildResult run = RunMain(Start(), {"myprogram", "--level=3", ""});
    recordArguments = false;
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(std::find(run.calls.begin(), run.calls.end(),
                        "command line: 3 [myprogram] [--level=3] []"),
              run.calls.end());
}

struct ClosedStreams {
    const char* name;
    std::vector<int> closed;
    const char* found; // what the program finds as its first own step begins
};

void PrintTo(const ClosedStreams& c, std::ostream* out)
{
    *out << c.name;
}

class StartedWithClosedStreams : public testing::TestWithParam<ClosedStreams> {};

// A connection opened later would take a closed descriptor, and whatever is
// written on that stream would go into it.
TEST_P(StartedWithClosedStreams, FindsThemOpenOntoDevNull)
{
    recordStreams = true;
    const ChildResult run = RunInChild([&] {
        dup2(STDOUT_FILENO, STDIN_FILENO); // all three open, none onto /dev/null
        for (int fd : GetParam().closed) {
            close(fd);
        }
        fake::Reset(fake::Script(), "");
        char name[] = "vantrel";
        char* argv[] = {name, nullptr};
        SDL_main(1, argv);
    });
    recordStreams = false;
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(std::find(run.calls.begin(), run.calls.end(),
                        std::string("standard streams: ") + GetParam().found),
              run.calls.end());
}

INSTANTIATE_TEST_SUITE_P(
    Entry, StartedWithClosedStreams,
    testing::Values(ClosedStreams{"NoneClosed", {}, "open open open"},
                    ClosedStreams{"Error", {2}, "open open null"},
                    ClosedStreams{"OutputAndError", {1, 2}, "open null null"},
                    ClosedStreams{"InputAndError", {0, 2}, "null open null"},
                    ClosedStreams{"All", {0, 1, 2}, "null null null"}),
    [](const testing::TestParamInfo<ClosedStreams>& info) { return info.param.name; });

// A reader that went away must not kill the program as it reports
// something; the programs it starts still die of SIGPIPE, as pipelines
// expect.
TEST(Entry, ABrokenPipeDoesNotEndTheProgram)
{
    breakAPipe = true;
    const ChildResult run = RunMain(Start());
    breakAPipe = false;
    EXPECT_EQ(run.status, 0);
    for (const char* call : {"write to a broken pipe: Broken pipe", "a child's SIGPIPE: default"}) {
        EXPECT_NE(std::find(run.calls.begin(), run.calls.end(), call), run.calls.end()) << call;
    }
}

TEST(Entry, ArgumentsChangeNothing)
{
    const ChildResult plain = RunMain(Start());
    const std::vector<std::vector<std::string>> argumentSets = {
        {},
        {"vantrel", "--fullscreen"},
        {"vantrel", "-h", "--help", "800", "600"},
        {"vantrel", "", "; rm -rf /", "\xff\xfe", std::string(10000, 'x')},
    };
    for (const auto& args : argumentSets) {
        const ChildResult run = RunMain(Start(), args);
        EXPECT_EQ(run.status, plain.status) << args.size() << " arguments";
        EXPECT_EQ(run.output, plain.output) << args.size() << " arguments";
        EXPECT_EQ(run.calls, plain.calls) << args.size() << " arguments";
    }
}

} // namespace
