// The video surface and the fullscreen switch.
#include "platform/linux/linux.h"
#include "core/display.h"
#include "core/platform.h"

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

// Expected entries of the fake platform's call log, in the order they must appear: vectors compare
// element by element, so a reordered attribute fails a test just as a missing one does. The later
// fallback changes only the stereo attribute, so the others are expected once even when the mode
// is tried twice.
const Calls attributes = {
    "SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16)",
    "SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1)",
    "SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 0)",
    "SDL_GL_SetAttribute(SDL_GL_STEREO, 1)",
};
// The program's hook, between the skeleton's attributes and the window.
const std::string prepareWindow = "PrepareWindow";
const std::string loadGl = "SDL_GL_LoadLibrary(NULL)";
const std::string videoMode = "SDL_SetVideoMode(640, 480, 32, 0x13)";
const std::string monoFallback = "SDL_GL_SetAttribute(SDL_GL_STEREO, 0)";
// Expected only after a mode has been had. The case where both attempts fail ends its log before
// these entries.
const Calls windowSetUp = {
    "SDL_MapRGBA(surface format, 0, 0, 0, 0)",
    "SDL_FillRect(surface, NULL, 0x5a5a5a5a)",
    "SDL_WM_SetCaption(\"Test caption\", NULL)", // as the program declared it
};

// Concatenates the parts in the order given; an empty part adds nothing. One-off entries can be
// written as a braced list between named groups, as in Join({attributes, {prepareWindow, loadGl,
// videoMode}, windowSetUp}).
Calls Join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct Opening {
    const char* name;
    // Answers to successive attempts at a mode. Attempts past the end of the list succeed: {}
    // gives a window at once, while {false} fails the stereo attempt and lets the mono one
    // through.
    std::vector<bool> videoModeSucceeds;
    Calls calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// message, where it would otherwise dump the struct's bytes.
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
    // Starts from null so that the final check on screen can pass only if OpenVideoSurface has set
    // it.
    screen = nullptr;

    // The child process gives the output and the call log, but what it assigns to screen stays in
    // the child. That is why the function runs a second time below, in this process.
    const ChildResult run = RunInChild(OpenVideoSurface);
    EXPECT_EQ(run.output, "");
    // The closing "<returned>" entry shows that the function came back and did not end the
    // program.
    EXPECT_EQ(run.calls, Join({opening.calls, {"<returned>"}}));

    OpenVideoSurface();
    EXPECT_EQ(screen, fake::Surface());
}

INSTANTIATE_TEST_SUITE_P(
    Display, OpenVideoSurfaceTest,
    testing::Values(
        Opening{"Stereo", {}, Join({attributes, {prepareWindow, loadGl, videoMode}, windowSetUp})},
        // No stereo visual: the same mode again, in mono.
        Opening{"MonoAfterStereoFails", {false},
                Join({attributes, {prepareWindow, loadGl, videoMode, monoFallback, videoMode}, windowSetUp})}),
    [](const testing::TestParamInfo<Opening>& info) { return info.param.name; });

TEST(Display, TheFirstViewportIsTheDeclaredSize)
{
    fake::Reset();
    SetFirstViewport();
    EXPECT_EQ(fake::Calls(), Calls{"ResizeViewport(640, 480)"});
}

TEST(Display, EndsTheProgramWhenNoModeIsHad)
{
    fake::Script script;
    // Two refusals are needed to reach the fatal path, since one alone leads to the mono attempt.
    script.videoModeSucceeds = {false, false};
    fake::Reset(script);
    const ChildResult run = RunInChild(OpenVideoSurface);
    EXPECT_EQ(run.status, 1);
    // The reason printed is that of the second attempt, so the error must be read after the last
    // failure, not kept from the first.
    EXPECT_EQ(run.output, "Unable to open screen surface: no matching visual (attempt 2)\n");
    // Neither the window set-up nor "<returned>" follows: the program ends inside
    // OpenVideoSurface.
    EXPECT_EQ(run.calls, Join({attributes, {prepareWindow, loadGl, videoMode, monoFallback, videoMode}}));
}

TEST(Display, ForgetsAnOldSurfaceBeforeOpening)
{
    fake::Script script;
    script.videoModeSucceeds = {false, false};
    fake::Reset(script);
    // A stale, non-null surface, so that a null seen at exit can come only from OpenVideoSurface
    // clearing it.
    screen = fake::Surface();
    const ChildResult run = RunInChild([] {
        // OpenVideoSurface does not return here, so screen can be looked at only while the process
        // exits. The handler has to be registered before the call.
        atexit([] { fake::Record(screen ? "screen set" : "screen null"); });
        OpenVideoSurface();
    });
    // Calling back() on an empty vector is undefined, so the test stops here if the child recorded
    // nothing.
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(run.calls.back(), "screen null");
}

struct Switch {
    const char* name;
    bool videoModeSet;
    // Matters only when there is a surface: the NoSurface case has 1 here, yet no toggle is
    // expected.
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
    // The library's own switch, as on Wayland, where SDL has no X11 window
    // (on X11: desktop_display_test.cpp).
    fake::Script script;
    script.wmInfoAvailable = false;
    script.videoModeSet = fullscreen.videoModeSet;
    script.toggleResult = fullscreen.toggleResult;
    // The second argument is the SDL error already standing. It shows up in the NoSurface message,
    // while a refused toggle puts its own error in its place.
    fake::Reset(script, "no video mode has been set");
    const ChildResult run = RunInChild([] { ToggleFullscreen(); });
    EXPECT_EQ(run.output, fullscreen.output);
    // "<returned>" is expected in the failing cases too: a failed switch is reported and the
    // program carries on.
    EXPECT_EQ(run.calls, Join({fullscreen.calls, {"<returned>"}}));
}

// Only the result 1 is silent; 0 and -1 are both reported, with the same message.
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

// Keeps an unset variable apart from one set to nothing: the first gives "NAME unset", the second
// "NAME=". The expected strings in the cases use this form.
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
    // The environment is changed in the child only, so no setting leaks into later tests.
    const ChildResult run = RunInChild([&] {
        for (const auto& variable : {std::make_pair("SDL12COMPAT_OPENGL_SCALING", driver.userScaling),
                                     std::make_pair("SDL_VIDEODRIVER", driver.userDriver)}) {
            // A null value clears the variable, which the child may have inherited from the shell
            // running the tests.
            SetOrUnset(variable.first, variable.second);
        }
        unsetenv("WAYLAND_DISPLAY"); // on a Wayland desktop, too, no compositor here
        PrepareVideoDriver();
        fake::Record(Variable("SDL12COMPAT_OPENGL_SCALING"));
        fake::Record(Variable("SDL_VIDEODRIVER"));
    });
    EXPECT_EQ(run.output, "");
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its own arguments.
    EXPECT_EQ(run.calls, (Calls{"XSetIOErrorHandler(handler)", "XSetErrorHandler(handler)",
                                driver.scaling, driver.driver, "<returned>"}));
}

// Scaling defaults to 0 on both libraries, and a user's value stands even when empty. The driver
// defaults to x11 on the classic library alone; patch 50 already counts as the compatibility one.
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

// On a HiDPI Wayland output the compatibility library draws into a drawable
// of the output's pixels, unless the user said otherwise.
TEST(Display, AsksForAHighDpiDrawableUnlessTheUserSaidOtherwise)
{
    // The cast gives the list one element type, const char*; a bare nullptr beside string literals
    // would not deduce.
    for (const char* user : {static_cast<const char*>(nullptr), "0", ""}) {
        fake::Reset();
        const ChildResult run = RunInChild([&] {
            SetOrUnset("SDL12COMPAT_HIGHDPI", user);
            unsetenv("WAYLAND_DISPLAY");
            PrepareVideoDriver();
            fake::Record(Variable("SDL12COMPAT_HIGHDPI"));
        });
        const std::string expected = user ? "SDL12COMPAT_HIGHDPI=" + std::string(user)
                                          : "SDL12COMPAT_HIGHDPI=1";
        // The recorded variable is second to last, just before "<returned>". Without this check,
        // size() - 2 would wrap around on a shorter log.
        ASSERT_GE(run.calls.size(), 2u);
        EXPECT_EQ(run.calls[run.calls.size() - 2], expected);
    }
}

struct VideoStart {
    const char* name;
    bool takesText;
    const char* userComposeFile; // XCOMPOSEFILE before; null: unset
    int initResult;
    const char* seen;            // the setting as SDL's video starts, and until the window opens
    const char* after;           // ... and once it has
};

void PrintTo(const VideoStart& c, std::ostream* out)
{
    *out << c.name;
}

class StartSdlVideoTest : public testing::TestWithParam<VideoStart> {};

// Until the window is open: SDL2 on Wayland reads the table when the
// compositor sends the keymap, which can come as late as that.
TEST_P(StartSdlVideoTest, SkipsTheComposeTableOnlyUntilTheWindowOpensAndOnlyWithoutText)
{
    const VideoStart& start = GetParam();
    fake::Script script;
    script.initResult = start.initResult;
    fake::Reset(script);
    const ChildResult run = RunInChild([&] {
        SetOrUnset("XCOMPOSEFILE", start.userComposeFile);
        // StartSdlVideo must hand back SDL's own result, so a failed start is logged as "-> -1".
        fake::Record("-> " + std::to_string(StartSdlVideo(start.takesText)));
        fake::Record(fake::ComposeSetting());
        EndComposeTableSkip();
        fake::Record(fake::ComposeSetting());
    });
    EXPECT_EQ(run.output, "");
    // The seen value is expected twice, during SDL's initialisation and after StartSdlVideo has
    // returned, which proves that the setting outlasts the call. Only EndComposeTableSkip brings
    // it to the after value.
    EXPECT_EQ(run.calls, (Calls{std::string("SDL_InitSubSystem(0x20), ") + start.seen,
                                "-> " + std::to_string(start.initResult), start.seen,
                                start.after, "<returned>"}));
}

const char* const noSequences = "XCOMPOSEFILE names a table without sequences";

// The table is replaced only when the program takes no text and the user has set nothing, not even
// an empty value. A failed start is undone in the same way as a good one.
INSTANTIATE_TEST_SUITE_P(
    Display, StartSdlVideoTest,
    testing::Values(
        VideoStart{"NoText", false, nullptr, 0, noSequences, "XCOMPOSEFILE unset"},
        VideoStart{"NoTextVideoFails", false, nullptr, -1, noSequences, "XCOMPOSEFILE unset"},
        VideoStart{"NoTextUsersTable", false, "/home/u/.XCompose.mine", 0,
                   "XCOMPOSEFILE=/home/u/.XCompose.mine", "XCOMPOSEFILE=/home/u/.XCompose.mine"},
        VideoStart{"NoTextUsersEmptySetting", false, "", 0, "XCOMPOSEFILE=", "XCOMPOSEFILE="},
        VideoStart{"Text", true, nullptr, 0, "XCOMPOSEFILE unset", "XCOMPOSEFILE unset"},
        VideoStart{"TextUsersTable", true, "/etc/Compose.site", 0,
                   "XCOMPOSEFILE=/etc/Compose.site", "XCOMPOSEFILE=/etc/Compose.site"}),
    [](const testing::TestParamInfo<VideoStart>& info) { return info.param.name; });

TEST(Display, ALostDisplayEndsTheProgramWithoutSdlTeardown)
{
    fake::Reset();
    const ChildResult run = RunInChild([] {
        // A normal exit would run this and leave its mark in the log, so its absence shows that
        // exit handlers were skipped.
        atexit(SDL_Quit);
        PrepareVideoDriver();
        // Stops before a null handler is called; the log comparison below would then fail as well.
        ASSERT_TRUE(fake::InstalledIoErrorHandler());
        fake::InstalledIoErrorHandler()(nullptr);
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    // Neither SDL_Quit nor anything after the handler: the process just ends.
    EXPECT_EQ(run.calls, (Calls{"XSetIOErrorHandler(handler)", "XSetErrorHandler(handler)"}));
}

} // namespace

namespace {

struct SwapInterval {
    const char* name;
    Uint8 linkedPatch;    // 15: the classic library; 60: the compatibility library
    // Has no bearing on the compatibility library: that case has false here and still gets the
    // interval.
    bool mesaSwapControl; // the driver's GLX has GLX_MESA_swap_control
    int answer;
    const char* error; // SDL's error afterwards
};

void PrintTo(const SwapInterval& c, std::ostream* out)
{
    *out << c.name;
}

class SwapIntervalTest : public testing::TestWithParam<SwapInterval> {};

// Set at run time where SDL 1.2 sets it only with the mode: through GLX on
// the classic library, through the SDL2 beneath the compatibility library;
// the answer is what is in force, or -1 with the reason.
TEST_P(SwapIntervalTest, IsSetWhereTheDriverHasSwapControl)
{
    const SwapInterval& swap = GetParam();
    fake::Script script;
    script.linkedPatch = swap.linkedPatch;
    script.mesaSwapControl = swap.mesaSwapControl;
    // The error planted here must survive a successful call, so success may not touch SDL's error;
    // a failure replaces it with the reason.
    fake::Reset(script, "earlier error");
    EXPECT_EQ(SetSwapInterval(1), swap.answer);
    EXPECT_STREQ(SDL_GetError(), swap.error);
}

INSTANTIATE_TEST_SUITE_P(
    Display, SwapIntervalTest,
    testing::Values(
        SwapInterval{"ClassicThroughMesa", 15, true, 1, "earlier error"},
        SwapInterval{"ClassicWithoutSwapControl", 15, false, -1,
                     "the OpenGL driver has no swap control"},
        SwapInterval{"CompatThroughSdl2", 60, false, 1, "earlier error"}),
    [](const testing::TestParamInfo<SwapInterval>& info) { return info.param.name; });

} // namespace
