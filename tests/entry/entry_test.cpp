// The entry: start-up order, the fatal failures, and what does not matter.
#include "program_stand_ins.h"

#include "display/display.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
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
// before StartApp.
// The program's ConfigureProgram first, before SDL starts.
const std::string configure = "ConfigureProgram(\"Declared\")";
// SIGINT and SIGTERM noted where the program takes the close, before any
// window shows.
const std::string watchSignals = "WatchQuitSignals";
const std::string openWindow = "OpenVideoSurface, captioned \"Declared\"";
const Calls normalRun = {
    configure, "PrepareVideoDriver", sdlInit, sdlVideo, keyRepeat, watchSignals, openWindow,
    "glewInit", "PrepareGl", "SetFirstViewport", "StartApp, flags set", "RunEventLoop", "StopApp",
    "SDL_Quit",
};

struct Start {
    fake::Script script;
    bool prepareGl = true;
    bool startApp = true;
    int startSdlVideo = 0;
};

ChildResult RunMain(const Start& start, std::vector<std::string> args = {"vantrel"})
{
    return RunInChild([&] {
        fake::Reset(start.script, "stale error");
        prepareGlResult = start.prepareGl;
        startAppResult = start.startApp;
        startSdlVideoResult = start.startSdlVideo;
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
              "Unable to open SDL: no video driver\n", {configure, "PrepareVideoDriver", sdlInit}},
        Fatal{"SdlVideoDoesNotStart", Failing([](Start& s) { s.startSdlVideo = -1; }),
              "Unable to open SDL: no video driver\n",
              {configure, "PrepareVideoDriver", sdlInit, sdlVideo}},
        Fatal{"GlSetUpFails", Failing([](Start& s) { s.prepareGl = false; }),
              "Can't init GL: stale error\n",
              {configure, "PrepareVideoDriver", sdlInit, sdlVideo, keyRepeat, watchSignals,
               openWindow, "glewInit", "PrepareGl", "SDL_Quit"}},
        Fatal{"AppStartFails", Failing([](Start& s) { s.startApp = false; }),
              "App init failed: stale error\n",
              {configure, "PrepareVideoDriver", sdlInit, sdlVideo, keyRepeat, watchSignals,
               openWindow, "glewInit", "PrepareGl", "SetFirstViewport", "StartApp, flags set",
               "SDL_Quit"}}),
    [](const testing::TestParamInfo<Fatal>& info) { return info.param.name; });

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
    expected[6] = "OpenVideoSurface, captioned \"Chosen\"";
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
