// The video surface and the fullscreen switch.
#include "display/display.h"
#include "display/platform.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// The skeleton's own functions, which a program cannot reach.
using namespace vantrel;

namespace {

using Calls = std::vector<std::string>;

// In the order they must be asked for, since the recorded calls are compared as whole lists. SDL
// reads these attributes when it creates the context, so they have to come before
// SDL_SetVideoMode.
const Calls attributes = {
    "SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16)",
    "SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1)",
    "SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0)",
    "SDL_GL_SetAttribute(SDL_GL_STEREO, 1)",
};
const std::string loadGl = "SDL_GL_LoadLibrary(NULL)";
// 0x13 is SDL_HWSURFACE (0x01), SDL_OPENGL (0x02) and SDL_RESIZABLE (0x10) together.
const std::string videoMode = "SDL_SetVideoMode(640, 480, 32, 0x13)";
// Expected between the two attempts at the mode. It is the one attribute sent again, because SDL
// keeps the others for the second attempt.
const std::string monoFallback = "SDL_GL_SetAttribute(SDL_GL_STEREO, 0)";
// Follows only a mode that was had: the list expected when both attempts fail stops before these.
const Calls windowSetUp = {
    "SDL_MapRGBA(surface format, 0, 0, 0, 0)",
    "SDL_FillRect(surface, NULL, 0x5a5a5a5a)",
    "SDL_WM_SetCaption(\"Test caption\", NULL)", // as the program declared it
};

Calls Join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Each entry of videoModeSucceeds answers one SDL_SetVideoMode in turn, and attempts beyond the
// list succeed: {} opens at the first attempt, {false} at the second.
struct Opening {
    const char* name;
    std::vector<bool> videoModeSucceeds;
    Calls calls;
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const Opening& c, std::ostream* out)
{
    *out << c.name;
}

class OpenVideoSurfaceTest : public testing::TestWithParam<Opening> {};

TEST_P(OpenVideoSurfaceTest, OpensTheWindowAndSetsItUp)
{
    const Opening& opening = GetParam();
    fake::Script script;
    script.videoModeSucceeds = opening.videoModeSucceeds;
    fake::Reset(script);
    screen = nullptr;

    // A child process, because a refused mode ends the program and would take the test runner with
    // it. "<returned>" as the last call shows that the function came back instead of exiting.
    const ChildResult run = RunInChild(OpenVideoSurface);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.calls, Join({opening.calls, {"<returned>"}}));

    // Run again in this process: what the child assigned to screen stayed in the child's memory,
    // so here it is still null until this call.
    OpenVideoSurface();
    EXPECT_EQ(screen, fake::Surface());
}

INSTANTIATE_TEST_SUITE_P(
    Display, OpenVideoSurfaceTest,
    testing::Values(
        Opening{"Stereo", {}, Join({attributes, {loadGl, videoMode}, windowSetUp})},
        // No stereo visual: the same mode again, in mono.
        Opening{"MonoAfterStereoFails", {false},
                Join({attributes, {loadGl, videoMode, monoFallback, videoMode}, windowSetUp})}),
    [](const testing::TestParamInfo<Opening>& info) { return info.param.name; });

TEST(Display, TheFirstViewportIsTheDeclaredSize)
{
    fake::Reset();
    SetFirstViewport();
    EXPECT_EQ(fake::Calls(), Calls{"ResizeViewport(640, 480)"});
}

// Stereo is refused, then mono. The text reported is that of the last attempt, hence "attempt 2",
// and the calls end at the second mode with no "<returned>", since the process exits inside the
// function.
TEST(Display, EndsTheProgramWhenNoModeIsHad)
{
    fake::Script script;
    script.videoModeSucceeds = {false, false};
    fake::Reset(script);
    const ChildResult run = RunInChild(OpenVideoSurface);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Unable to open screen surface: no matching visual (attempt 2)\n");
    EXPECT_EQ(run.calls, Join({attributes, {loadGl, videoMode, monoFallback, videoMode}}));
}

TEST(Display, ForgetsAnOldSurfaceBeforeOpening)
{
    fake::Script script;
    script.videoModeSucceeds = {false, false};
    fake::Reset(script);
    screen = fake::Surface();
    const ChildResult run = RunInChild([] {
        // Registered before the call, which does not come back when both modes are refused. The
        // handler runs during exit, so its record is the last one. As screen was set beforehand,
        // "screen null" can only come from OpenVideoSurface clearing it.
        atexit([] { fake::Record(screen ? "screen set" : "screen null"); });
        OpenVideoSurface();
    });
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(run.calls.back(), "screen null");
}

// With no surface the toggle is not called at all, so toggleResult plays no part in that case.
// Both 0 and -1 count as a refusal.
struct Switch {
    const char* name;
    bool videoModeSet;
    int toggleResult;
    Calls calls;
    const char* output;
};

void PrintTo(const Switch& c, std::ostream* out)
{
    *out << c.name;
}

class SwitchFullscreenTest : public testing::TestWithParam<Switch> {};

TEST_P(SwitchFullscreenTest, TogglesOrReportsAndGoesOn)
{
    const Switch& fullscreen = GetParam();
    fake::Script script;
    script.videoModeSet = fullscreen.videoModeSet;
    script.toggleResult = fullscreen.toggleResult;
    // The second argument is the SDL error already standing. It is what gets reported when there
    // is no surface, while a refused toggle puts its own text in its place.
    fake::Reset(script, "no video mode has been set");
    const ChildResult run = RunInChild(SwitchFullscreen);
    EXPECT_EQ(run.output, fullscreen.output);
    // "<returned>" is expected in the failing cases too: a fullscreen switch that fails is
    // reported but must not end the program.
    EXPECT_EQ(run.calls, Join({fullscreen.calls, {"<returned>"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Display, SwitchFullscreenTest,
    testing::Values(
        Switch{"Toggled", true, 1,
               {"SDL_GetVideoSurface -> surface", "SDL_WM_ToggleFullScreen(surface) -> 1"}, ""},
        Switch{"NoSurface", false, 1, {"SDL_GetVideoSurface -> NULL"},
               "Unable to toggle fullscreen: no video mode has been set\n"},
        Switch{"Refused", true, 0,
               {"SDL_GetVideoSurface -> surface", "SDL_WM_ToggleFullScreen(surface) -> 0"},
               "Unable to toggle fullscreen: toggle refused\n"},
        Switch{"ToggleError", true, -1,
               {"SDL_GetVideoSurface -> surface", "SDL_WM_ToggleFullScreen(surface) -> -1"},
               "Unable to toggle fullscreen: toggle refused\n"}),
    [](const testing::TestParamInfo<Switch>& info) { return info.param.name; });

// The last two fields are whole lines as Variable writes them, name included, not bare values.
struct Driver {
    const char* name;
    Uint8 linkedPatch;            // 15: the classic library; 60: the compatibility one
    const char* userScaling;      // SDL12COMPAT_OPENGL_SCALING before; null: unset
    const char* userDriver;       // SDL_VIDEODRIVER before; null: unset
    const char* scaling;          // ... and after
    const char* driver;
};

void PrintTo(const Driver& c, std::ostream* out)
{
    *out << c.name;
}

class PrepareVideoDriverTest : public testing::TestWithParam<Driver> {};

// Keeps an empty value apart from an unset one, "NAME=" against "NAME unset", because a variable
// the user set to nothing must stay as it is.
std::string Variable(const char* name)
{
    const char* value = getenv(name);
    return std::string(name) + (value ? "=" + std::string(value) : " unset");
}

TEST_P(PrepareVideoDriverTest, SetsWhatTheUserLeftUnset)
{
    const Driver& driver = GetParam();
    fake::Script script;
    script.linkedPatch = driver.linkedPatch;
    fake::Reset(script);
    const ChildResult run = RunInChild([&] {
        for (const auto& variable : {std::make_pair("SDL12COMPAT_OPENGL_SCALING", driver.userScaling),
                                     std::make_pair("SDL_VIDEODRIVER", driver.userDriver)}) {
            // Both variables are put into a known state first, or the environment the tests are
            // run from would decide the result. The changes are made in the child and do not reach
            // the tests that follow.
            SetOrUnset(variable.first, variable.second);
        }
        unsetenv("WAYLAND_DISPLAY"); // on a Wayland desktop, too, no compositor here
        PrepareVideoDriver();
        // Recorded as if they were platform calls, so that the values come back from the child in
        // the same list, after the two error handlers.
        fake::Record(Variable("SDL12COMPAT_OPENGL_SCALING"));
        fake::Record(Variable("SDL_VIDEODRIVER"));
    });
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.calls, (Calls{"XSetIOErrorHandler(handler)", "XSetErrorHandler(handler)",
                                driver.scaling, driver.driver, "<returned>"}));
}

// Patch 15 gets x11 when the user named no driver, while 50 and 60 leave the driver unset. The
// scaling variable is set to 0 for either library, unless the user gave it a value, even an empty
// one.
INSTANTIATE_TEST_SUITE_P(
    Display, PrepareVideoDriverTest,
    testing::Values(
        Driver{"Compat", 60, nullptr, nullptr, "SDL12COMPAT_OPENGL_SCALING=0",
               "SDL_VIDEODRIVER unset"},
        Driver{"CompatUserScaling", 60, "1", nullptr, "SDL12COMPAT_OPENGL_SCALING=1",
               "SDL_VIDEODRIVER unset"},
        Driver{"CompatUserScalingEmpty", 60, "", nullptr, "SDL12COMPAT_OPENGL_SCALING=",
               "SDL_VIDEODRIVER unset"},
        Driver{"CompatUserDriver", 60, nullptr, "wayland", "SDL12COMPAT_OPENGL_SCALING=0",
               "SDL_VIDEODRIVER=wayland"},
        Driver{"Classic", 15, nullptr, nullptr, "SDL12COMPAT_OPENGL_SCALING=0",
               "SDL_VIDEODRIVER=x11"},
        Driver{"ClassicUserDriver", 15, nullptr, "dga", "SDL12COMPAT_OPENGL_SCALING=0",
               "SDL_VIDEODRIVER=dga"},
        Driver{"CompatFirstRelease", 50, nullptr, nullptr, "SDL12COMPAT_OPENGL_SCALING=0",
               "SDL_VIDEODRIVER unset"}),
    [](const testing::TestParamInfo<Driver>& info) { return info.param.name; });

// The seen field is only the end of the SDL_InitSubSystem record, such as "=/dev/null" or "unset",
// whereas after is a full line from Variable.
struct VideoStart {
    const char* name;
    bool takesText;
    const char* userComposeFile; // XCOMPOSEFILE before; null: unset
    int initResult;
    const char* seen;            // XCOMPOSEFILE as SDL's video starts
    const char* after;           // ... and once it has
};

void PrintTo(const VideoStart& c, std::ostream* out)
{
    *out << c.name;
}

class StartSdlVideoTest : public testing::TestWithParam<VideoStart> {};

TEST_P(StartSdlVideoTest, SkipsTheComposeTableOnlyWhileSdlStartsAndOnlyWithoutText)
{
    const VideoStart& start = GetParam();
    fake::Script script;
    script.initResult = start.initResult;
    fake::Reset(script);
    const ChildResult run = RunInChild([&] {
        SetOrUnset("XCOMPOSEFILE", start.userComposeFile);
        // StartSdlVideo runs while the argument is being built, so the SDL call it makes is
        // recorded ahead of its result.
        fake::Record("-> " + std::to_string(StartSdlVideo(start.takesText)));
        fake::Record(Variable("XCOMPOSEFILE"));
    });
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.calls, (Calls{std::string("SDL_InitSubSystem(0x20), XCOMPOSEFILE ") + start.seen,
                                "-> " + std::to_string(start.initResult), start.after,
                                "<returned>"}));
}

// The setting made for the start is taken away again even when video fails with -1. A table the
// user named, or an empty setting, is neither replaced nor removed, with text or without.
INSTANTIATE_TEST_SUITE_P(
    Display, StartSdlVideoTest,
    testing::Values(
        VideoStart{"NoText", false, nullptr, 0, "=/dev/null", "XCOMPOSEFILE unset"},
        VideoStart{"NoTextVideoFails", false, nullptr, -1, "=/dev/null", "XCOMPOSEFILE unset"},
        VideoStart{"NoTextUsersTable", false, "/home/u/.XCompose.mine", 0,
                   "=/home/u/.XCompose.mine", "XCOMPOSEFILE=/home/u/.XCompose.mine"},
        VideoStart{"NoTextUsersEmptySetting", false, "", 0, "=", "XCOMPOSEFILE="},
        VideoStart{"Text", true, nullptr, 0, "unset", "XCOMPOSEFILE unset"},
        VideoStart{"TextUsersTable", true, "/etc/Compose.site", 0, "=/etc/Compose.site",
                   "XCOMPOSEFILE=/etc/Compose.site"}),
    [](const testing::TestParamInfo<VideoStart>& info) { return info.param.name; });

TEST(Display, ALostDisplayEndsTheProgramWithoutSdlTeardown)
{
    fake::Reset();
    const ChildResult run = RunInChild([] {
        // An ordinary exit would run this and record "SDL_Quit", so its absence from the calls
        // shows that the handler ends the process without running exit handlers.
        atexit(SDL_Quit);
        PrepareVideoDriver();
        // A failed assertion leaves only the lambda. The child would then return normally, and the
        // status and calls checked below would differ.
        ASSERT_TRUE(fake::InstalledIoErrorHandler());
        // Called directly, as Xlib would on losing its connection, but with a null display, so the
        // handler must not depend on that argument.
        fake::InstalledIoErrorHandler()(nullptr);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    // Neither SDL_Quit nor anything after the handler: the process just ends.
    EXPECT_EQ(run.calls, (Calls{"XSetIOErrorHandler(handler)", "XSetErrorHandler(handler)"}));
}

} // namespace
