// What the display does for the desktop it runs on: the classic library's
// drawable after a resize, fullscreen where no window manager does it, and
// the end after a protocol error.
#include "display/desktop.h"
#include "display/display.h"
#include "display/platform.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// The skeleton's own functions, which a program cannot reach.
using namespace vantrel;

namespace {

using Calls = std::vector<std::string>;

struct Following {
    const char* name;
    Uint8 linkedPatch;
    Uint32 surfaceFlags;
    int width, height;                      // the resize event's
    unsigned widthNow = 800, heightNow = 600; // the window's by the time it is handled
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
    script.windowWidth = following.widthNow;
    script.windowHeight = following.heightNow;
    fake::Reset(script);
    fake::Surface()->flags = following.surfaceFlags;
    FollowWindowSize(following.width, following.height);
    EXPECT_EQ(fake::Calls(), following.calls);
}

const Uint32 windowed = SDL_HWSURFACE | SDL_OPENGL | SDL_RESIZABLE;

Calls SetsTheMode(const std::string& call, const std::string& viewport)
{
    return {"SDL_GetVideoSurface -> surface", "XGetGeometry(0x201)", "SDL_GetKeyState(numkeys)",
            "SDL_GetModState", "SDL_PeepEvents(peek) -> 0", call, "SDL_SetModState(0x0)",
            "SDL_PeepEvents(get) -> 0", viewport};
}

INSTANTIATE_TEST_SUITE_P(
    Display, FollowWindowSizeTest,
    testing::Values(
        Following{"Classic", 15, windowed, 800, 600, 800, 600,
                  SetsTheMode("SDL_SetVideoMode(800, 600, 32, 0x13)", "ResizeViewport(800, 600)")},
        // A resize while fullscreen must not leave fullscreen.
        Following{"ClassicFullscreen", 15, windowed | SDL_FULLSCREEN, 320, 200, 320, 200,
                  SetsTheMode("SDL_SetVideoMode(320, 200, 32, 0x80000013)",
                              "ResizeViewport(320, 200)")},
        // Resized again before the event was handled: asking for the
        // event's size would undo the newer one.
        Following{"ClassicResizedAgain", 15, windowed, 800, 600, 320, 200,
                  SetsTheMode("SDL_SetVideoMode(320, 200, 32, 0x13)", "ResizeViewport(320, 200)")},
        // A zero size would ask SDL for the desktop's.
        Following{"ClassicZeroSize", 15, windowed, 0, 600, 800, 600,
                  {"SDL_GetVideoSurface -> surface", "ResizeViewport(0, 600)"}},
        Following{"Compat", 60, windowed, 800, 600, 800, 600, {"ResizeViewport(800, 600)"}}),
    [](const testing::TestParamInfo<Following>& info) { return info.param.name; });

// Setting the mode again must leave the keyboard as the program was told of
// it, whatever the classic library does to its own, so that no key press
// is lost or made up around a resize.
struct KeyboardAcross {
    const char* name;
    std::vector<SDLKey> heldBefore;  // down in the snapshot, told by events
    std::vector<SDLKey> downAtServer; // down when the mode is set
};

void PrintTo(const KeyboardAcross& c, std::ostream* out)
{
    *out << c.name;
}

class KeyboardAcrossAResizeTest : public testing::TestWithParam<KeyboardAcross> {};

TEST_P(KeyboardAcrossAResizeTest, StaysAsTheProgramWasToldOfIt)
{
    const KeyboardAcross& across = GetParam();
    fake::Script script;
    script.linkedPatch = 15;
    script.videoModeSet = true;
    script.keysDownAtServer = across.downAtServer;
    script.windowWidth = 800;
    script.windowHeight = 600;
    fake::Reset(script);
    fake::Surface()->flags = windowed;
    for (SDLKey key : across.heldBefore) {
        fake::Hold(key);
    }
    fake::SetModifiers(KMOD_LSHIFT);
    // Events already queued keep their place and their order.
    fake::Queue({fake::Motion(0, 3, 4), fake::KeyUp(SDLK_a), fake::Resize(800, 600)});

    FollowWindowSize(800, 600);

    Uint8 expected[SDLK_LAST] = {};
    for (SDLKey key : across.heldBefore) {
        expected[key] = SDL_PRESSED;
    }
    const Uint8* keys = SDL_GetKeyState(nullptr);
    EXPECT_TRUE(std::equal(expected, expected + SDLK_LAST, keys))
        << "the snapshot differs from the keys the events told of";
    EXPECT_EQ(fake::Modifiers(), KMOD_LSHIFT);
    std::vector<int> queued;
    for (const SDL_Event& event : fake::Queued()) {
        queued.push_back(event.type);
    }
    EXPECT_EQ(queued, (std::vector<int>{SDL_MOUSEMOTION, SDL_KEYUP, SDL_VIDEORESIZE}));
}

INSTANTIATE_TEST_SUITE_P(
    Display, KeyboardAcrossAResizeTest,
    testing::Values(
        // Escape went down at the server; its press has not come in yet.
        KeyboardAcross{"APressOnItsWay", {}, {SDLK_ESCAPE}},
        // F1 held all along: no made-up key-up, still down.
        KeyboardAcross{"AKeyHeldThroughout", {SDLK_F1}, {SDLK_F1}},
        // F1 let go at the server; its release has not come in yet.
        KeyboardAcross{"AReleaseOnItsWay", {SDLK_F1}, {}}),
    [](const testing::TestParamInfo<KeyboardAcross>& info) { return info.param.name; });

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

// Xwayland, two outputs of its own names.
fake::Script OnXwayland(fake::Script script)
{
    script.outputNames = {"XWAYLAND0", "XWAYLAND1"};
    return script;
}

const Calls toggledTwice = {
    "SDL_GetVideoSurface -> surface", "SDL_WM_ToggleFullScreen(surface) -> 1",
    "SDL_GetVideoSurface -> surface", "SDL_WM_ToggleFullScreen(surface) -> 1"};
const Calls byHandTwice = {
    "SDL_GetVideoSurface -> surface", "XMoveResizeWindow(0x200, 0, 0, 1024, 768)",
    "XRaiseWindow(0x200)", "XFlush",
    "SDL_GetVideoSurface -> surface", "XMoveResizeWindow(0x200, 10, 20, 640, 480)", "XFlush"};

const std::string askedForFullscreen =
    "XSendEvent(0x1, 0x180000, _NET_WM_STATE to 0x201: 2 _NET_WM_STATE_FULLSCREEN, source 1)";
const Calls askedTwice = {"SDL_GetVideoSurface -> surface", askedForFullscreen, "XFlush",
                          "SDL_GetVideoSurface -> surface", askedForFullscreen, "XFlush"};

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
        ByHand{"ClassicNoWindowManager", Desktop(15, false), toggledTwice},
        // Through Xwayland the classic library's own fullscreen breaks the
        // compositor: the window manager (the compositor) is asked instead,
        // and the switch back is a toggle of the state it keeps.
        ByHand{"ClassicOnXwayland", OnXwayland(Desktop(15, true)), askedTwice},
        ByHand{"ClassicOnXwaylandWithoutAWindowManager", OnXwayland(Desktop(15, false)),
               toggledTwice},
        ByHand{"CompatOnXwayland", OnXwayland(Desktop(60, true)), toggledTwice}),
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
