// What the display does for the desktop it runs on: the classic library's
// drawable after a resize, fullscreen where no window manager does it, and
// the end after a protocol error.
#include "display/display.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

struct Following {
    const char* name;
    Uint8 linkedPatch;
    Uint32 surfaceFlags;
    int width, height;
    Calls calls;
};

void PrintTo(const Following& c, std::ostream* out)
{
    *out << c.name;
}

class FollowWindowSizeTest : public testing::TestWithParam<Following> {};

TEST_P(FollowWindowSizeTest, SetsTheModeAgainOnTheClassicLibraryOnly)
{
    const Following& following = GetParam();
    fake::Script script;
    script.linkedPatch = following.linkedPatch;
    script.videoModeSet = true;
    fake::Reset(script);
    fake::Surface()->flags = following.surfaceFlags;
    FollowWindowSize(following.width, following.height);
    EXPECT_EQ(fake::Calls(), following.calls);
}

const Uint32 windowed = SDL_HWSURFACE | SDL_OPENGL | SDL_RESIZABLE;

INSTANTIATE_TEST_SUITE_P(
    Display, FollowWindowSizeTest,
    testing::Values(
        Following{"Classic", 15, windowed, 800, 600,
                  {"SDL_GetVideoSurface -> surface", "SDL_SetVideoMode(800, 600, 32, 0x13)"}},
        // A resize while fullscreen must not leave fullscreen.
        Following{"ClassicFullscreen", 15, windowed | SDL_FULLSCREEN, 320, 200,
                  {"SDL_GetVideoSurface -> surface",
                   "SDL_SetVideoMode(320, 200, 32, 0x80000013)"}},
        // A zero size would ask SDL for the desktop's.
        Following{"ClassicZeroSize", 15, windowed, 0, 600, {}},
        Following{"Compat", 60, windowed, 800, 600, {}}),
    [](const testing::TestParamInfo<Following>& info) { return info.param.name; });

struct ByHand {
    const char* name;
    fake::Script script;
    Calls calls; // of two switches in a row
};

void PrintTo(const ByHand& c, std::ostream* out)
{
    *out << c.name;
}

fake::Script Desktop(Uint8 linkedPatch, bool windowManager,
                     std::map<std::string, std::vector<long>> properties = {})
{
    fake::Script script;
    script.linkedPatch = linkedPatch;
    script.videoModeSet = true;
    script.ewmhWindowManager = windowManager;
    script.properties = std::move(properties);
    return script;
}

const Calls toggledTwice = {
    "SDL_GetVideoSurface -> surface", "SDL_WM_ToggleFullScreen(surface) -> 1",
    "SDL_GetVideoSurface -> surface", "SDL_WM_ToggleFullScreen(surface) -> 1"};
const Calls byHandTwice = {
    "SDL_GetVideoSurface -> surface", "XMoveResizeWindow(0x200, 0, 0, 1024, 768)",
    "XRaiseWindow(0x200)", "XFlush",
    "SDL_GetVideoSurface -> surface", "XMoveResizeWindow(0x200, 10, 20, 640, 480)", "XFlush"};

class SwitchFullscreenByHandTest : public testing::TestWithParam<ByHand> {};

TEST_P(SwitchFullscreenByHandTest, CoversTheScreenAndGoesBackWhereNobodyElseWould)
{
    const ByHand& byHand = GetParam();
    fake::Reset(byHand.script);
    const ChildResult run = RunInChild([] {
        SwitchFullscreen();
        SwitchFullscreen();
    });
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.calls, [&] {
        Calls calls = byHand.calls;
        calls.push_back("<returned>");
        return calls;
    }());
}

INSTANTIATE_TEST_SUITE_P(
    Display, SwitchFullscreenByHandTest,
    testing::Values(
        ByHand{"WindowManager", Desktop(60, true), toggledTwice},
        ByHand{"NoWindowManager", Desktop(60, false), byHandTwice},
        // A window manager that died leaves the root naming a window that
        // is gone.
        ByHand{"DeadWindowManager", Desktop(60, false, {{"_NET_SUPPORTING_WM_CHECK", {0x999}}}),
               byHandTwice},
        ByHand{"WindowManagerWithoutFullscreen",
               Desktop(60, true, {{"_NET_SUPPORTED", {}}}), byHandTwice},
        // The classic library covers the screen with a window of its own.
        ByHand{"ClassicNoWindowManager", Desktop(15, false), toggledTwice}),
    [](const testing::TestParamInfo<ByHand>& info) { return info.param.name; });

TEST(Display, NotOnX11FullscreenIsSdlsAndItsRefusalIsReported)
{
    fake::Script script = Desktop(60, false);
    script.wmInfoAvailable = false;
    script.toggleResult = 0;
    fake::Reset(script);
    const ChildResult run = RunInChild(SwitchFullscreen);
    EXPECT_EQ(run.output, "Unable to toggle fullscreen: toggle refused\n");
    EXPECT_EQ(run.calls, (Calls{"SDL_GetVideoSurface -> surface",
                                "SDL_WM_ToggleFullScreen(surface) -> 0", "<returned>"}));
}

TEST(Display, AProtocolErrorEndsTheProgramWithoutSdlTeardown)
{
    fake::Reset();
    const ChildResult run = RunInChild([] {
        atexit(SDL_Quit);
        PrepareVideoDriver();
        ASSERT_TRUE(fake::RaiseProtocolError());
    });
    EXPECT_EQ(run.status, 1);
    // Xlib's text goes to standard error; standard output stays clean.
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.calls, (Calls{"XSetIOErrorHandler(handler)", "XSetErrorHandler(handler)"}));
}

} // namespace
