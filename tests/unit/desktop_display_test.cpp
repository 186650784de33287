// What the display does for the desktop it runs on: the classic library's
// drawable after a resize, fullscreen where no window manager does it, and
// the end after a protocol error.
#include "platform/linux/linux.h"
#include "core/display.h"
#include "core/platform.h"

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
    bool onX11 = true; // SDL names its X11 window
    bool fullscreenByWindowManager = false; // _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN
};

void PrintTo(const Following& c, std::ostream* out)
{
    *out << c.name;
}

class FollowWindowSizeTest : public testing::TestWithParam<Following> {};

TEST_P(FollowWindowSizeTest, SetsTheModeAgainWhereTheSurfaceWouldKeepItsSize)
{
    const Following& following = GetParam();
    fake::Script script;
    script.linkedPatch = following.linkedPatch;
    script.videoModeSet = true;
    script.windowWidth = following.widthNow;
    script.windowHeight = following.heightNow;
    script.wmInfoAvailable = following.onX11;
    if (following.fullscreenByWindowManager) {
        script.properties["_NET_WM_STATE"] = {
            static_cast<long>(fake::AtomNamed("_NET_WM_STATE_FULLSCREEN"))};
    }
    fake::Reset(script, "the program's own error");
    fake::Surface()->flags = following.surfaceFlags;
    FollowWindowSize(following.width, following.height);
    EXPECT_EQ(fake::Calls(), following.calls);
    // The libraries' texts of their own for a mode set again are not the
    // program's.
    EXPECT_STREQ(SDL_GetError(), "the program's own error");
    // The surface has the window's size now, whichever library.
    const bool sized = following.width > 0 && following.height > 0;
    EXPECT_EQ(fake::Surface()->w, sized ? static_cast<int>(following.widthNow) : 640);
    EXPECT_EQ(fake::Surface()->h, sized ? static_cast<int>(following.heightNow) : 480);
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
        // Fullscreen through the window manager: setting the mode would ask
        // it for a size, which it may keep for the way back.
        Following{"ClassicFullscreenByTheWindowManager", 15, windowed, 1024, 768, 1024, 768,
                  {"SDL_GetVideoSurface -> surface", "XGetGeometry(0x201)",
                   "XResizeWindow(0x200, 1024, 768)", "XFlush", "ResizeViewport(1024, 768)"},
                  true, true},
        // The compatibility library keeps its surface's first size too: the
        // window's written into it, with no mode set, which would ask the
        // window manager for a size. It names no window of the window
        // manager's but its own.
        Following{"Compat", 60, windowed, 800, 600, 800, 600,
                  {"SDL_GetVideoSurface -> surface", "XGetGeometry(0x200)",
                   "ResizeViewport(800, 600)"}},
        Following{"CompatResizedAgain", 60, windowed, 800, 600, 320, 200,
                  {"SDL_GetVideoSurface -> surface", "XGetGeometry(0x200)",
                   "ResizeViewport(320, 200)"}},
        Following{"CompatFullscreen", 60, windowed | SDL_FULLSCREEN, 1024, 768, 1024, 768,
                  {"SDL_GetVideoSurface -> surface", "XGetGeometry(0x200)",
                   "ResizeViewport(1024, 768)"}},
        // On Wayland the event's size.
        Following{"CompatOnWayland", 60, windowed, 800, 600, 800, 600,
                  {"SDL_GetVideoSurface -> surface", "ResizeViewport(800, 600)"}, false}),
    [](const testing::TestParamInfo<Following>& info) { return info.param.name; });

// Leaving fullscreen, SDL2 beneath the compatibility library tells of the
// window's size before the window manager has configured the window, and
// makes no event of the configure: the drawable follows the window as its
// size comes, asked before each frame until it is the event's.
fake::Script WindowOfSize(unsigned width, unsigned height)
{
    fake::Script script;
    script.videoModeSet = true;
    script.windowWidth = width;
    script.windowHeight = height;
    return script;
}

TEST(Display, TheDrawableFollowsAWindowThatGetsTheEventsSizeAfterTheEvent)
{
    fake::Reset(WindowOfSize(1920, 1080));
    FollowWindowSize(640, 480);
    FollowDrawable(); // not there yet
    fake::Reset(WindowOfSize(640, 480));
    FollowDrawable();
    FollowDrawable(); // there: asked no more
    EXPECT_EQ(fake::Calls(), Calls({"XGetGeometry(0x200)", "SDL_GetVideoSurface -> surface",
                                    "ResizeViewport(640, 480)"}));
    EXPECT_EQ(fake::Surface()->w, 640);
}

TEST(Display, AWindowThatNeverGetsTheEventsSizeIsAskedAboutForAFewSecondsOnly)
{
    fake::Reset(WindowOfSize(640, 443)); // mutter's size for a 640x480 window
    FollowWindowSize(640, 480);
    fake::AdvanceClock(2900);
    FollowDrawable();
    fake::AdvanceClock(100);
    FollowDrawable();
    EXPECT_EQ(fake::Calls(), Calls({"SDL_GetVideoSurface -> surface", "XGetGeometry(0x200)",
                                    "ResizeViewport(640, 443)", "XGetGeometry(0x200)"}));
}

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

// The top-level window moved over the whole screen (or the monitor given)
// and back: the drawable on the compatibility library, the managed window
// on the classic one.
Calls ByHandTwice(const std::string& window, const std::string& covered = "0, 0, 1024, 768")
{
    return {"SDL_GetVideoSurface -> surface",
            "XMoveResizeWindow(" + window + ", " + covered + ")", "XRaiseWindow(" + window + ")",
            "XFlush", "SDL_GetVideoSurface -> surface",
            "XMoveResizeWindow(" + window + ", 10, 20, 640, 480)", "XFlush"};
}
const Calls byHandTwice = ByHandTwice("0x200");

Calls AskedTwice(const std::string& window)
{
    const std::string asked = "XSendEvent(0x1, 0x180000, _NET_WM_STATE to " + window +
                              ": 2 _NET_WM_STATE_FULLSCREEN, source 1)";
    return {"SDL_GetVideoSurface -> surface", asked, "XFlush",
            "SDL_GetVideoSurface -> surface", asked, "XFlush"};
}

// Two monitors side by side; the window, 640x480 at (10, 20), lies more on
// the right one (index 1).
fake::Script OnTwoMonitors(fake::Script script)
{
    script.monitors = {{0, 0, 300, 768}, {300, 0, 724, 768}};
    return script;
}

Calls AskedForTheRightMonitorTwice()
{
    const std::string named =
        "XSendEvent(0x1, 0x180000, _NET_WM_FULLSCREEN_MONITORS to 0x200: 1 1 1 1, source 1)";
    const std::string asked =
        "XSendEvent(0x1, 0x180000, _NET_WM_STATE to 0x200: 2 _NET_WM_STATE_FULLSCREEN, source 1)";
    return {"SDL_GetVideoSurface -> surface", named, asked, "XFlush",
            "SDL_GetVideoSurface -> surface", named, asked, "XFlush"};
}

class SwitchFullscreenByHandTest : public testing::TestWithParam<ByHand> {};

TEST_P(SwitchFullscreenByHandTest, CoversTheScreenAndGoesBackWhereNobodyElseWould)
{
    const ByHand& byHand = GetParam();
    fake::Reset(byHand.script);
    const ChildResult run = RunInChild([] {
        ToggleFullscreen();
        ToggleFullscreen();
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
        // Both libraries' own fullscreen changes the mode: an EWMH window
        // manager covers the monitor at the mode it has.
        ByHand{"WindowManager", Desktop(60, true), AskedTwice("0x200")},
        ByHand{"ClassicWindowManager", Desktop(15, true), AskedTwice("0x201")},
        ByHand{"NoWindowManager", Desktop(60, false), byHandTwice},
        // A window manager that died leaves the root naming a window that
        // is gone.
        ByHand{"DeadWindowManager", Desktop(60, false, {{"_NET_SUPPORTING_WM_CHECK", {0x999}}}),
               byHandTwice},
        ByHand{"WindowManagerWithoutFullscreen",
               Desktop(60, true, {{"_NET_SUPPORTED", {}}}), byHandTwice},
        ByHand{"ClassicNoWindowManager", Desktop(15, false), ByHandTwice("0x201")},
        // Through Xwayland the window manager is the compositor; the switch
        // back is a toggle of the state it keeps.
        ByHand{"ClassicOnXwayland", OnXwayland(Desktop(15, true)), AskedTwice("0x201")},
        ByHand{"ClassicOnXwaylandWithoutAWindowManager", OnXwayland(Desktop(15, false)),
               ByHandTwice("0x201")},
        ByHand{"CompatOnXwayland", OnXwayland(Desktop(60, true)), AskedTwice("0x200")},
        // Fullscreen is for one monitor, not the seam between two.
        ByHand{"TwoMonitors", OnTwoMonitors(Desktop(60, true)), AskedForTheRightMonitorTwice()},
        ByHand{"TwoMonitorsNoWindowManager", OnTwoMonitors(Desktop(60, false)),
               ByHandTwice("0x200", "300, 0, 724, 768")}),
    [](const testing::TestParamInfo<ByHand>& info) { return info.param.name; });

TEST(Display, NotOnX11FullscreenIsSdlsAndItsRefusalIsReported)
{
    fake::Script script = Desktop(60, false);
    script.wmInfoAvailable = false;
    script.toggleResult = 0;
    fake::Reset(script);
    const ChildResult run = RunInChild([] { ToggleFullscreen(); });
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

// A drag source that has gone, named in its Xdnd message: SDL2's answer
// to it fails, and nothing of the program's is broken.
TEST(Display, AProtocolErrorAboutAnotherClientsWindowIsNotFatal)
{
    fake::Reset();
    const ChildResult run = RunInChild([] {
        atexit(SDL_Quit);
        PrepareVideoDriver();
        ASSERT_TRUE(fake::RaiseProtocolError(0x600005));
    });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.calls, (Calls{"XSetIOErrorHandler(handler)", "XSetErrorHandler(handler)",
                                "<returned>", "SDL_Quit"}));
}


// SDL answers other clients' events with requests naming the windows and
// atoms they chose: an error those meet is fatal only where it finds the
// program's own window gone. The same error met by the program's own
// request ends it.
struct AnswerError {
    const char* name;
    int code;
    unsigned long resource;
    bool whileAnswering; // met as SDL answers events, or by a request of the program's
    int status;
};

void PrintTo(const AnswerError& c, std::ostream* out)
{
    *out << c.name;
}

class AnswerErrorTest : public testing::TestWithParam<AnswerError> {};

TEST_P(AnswerErrorTest, IsFatalOnlyWhereTheProgramsOwnIsBroken)
{
    const AnswerError& answer = GetParam();
    fake::Script script;
    if (answer.whileAnswering) {
        script.pumpErrorCode = answer.code;
        script.pumpErrorResource = answer.resource;
    }
    fake::Reset(script);
    const ChildResult run = RunInChild([&] {
        atexit(SDL_Quit);
        PrepareVideoDriver();
        NoteWindowOpen();
        AnswerSdlEvents(SDL_PumpEvents);
        if (!answer.whileAnswering) {
            fake::RaiseProtocolError(answer.resource, answer.code, 25);
        }
    });
    EXPECT_EQ(run.status, answer.status) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors.empty(), answer.status == 0) << run.errors;
}

const int badWindow = 3, badAtom = 5;

INSTANTIATE_TEST_SUITE_P(
    Display, AnswerErrorTest,
    testing::Values(
        AnswerError{"AnAtomTheServerDoesNotKnow", badAtom, 0x7ffffff0, true, 0},
        AnswerError{"AWindowAmongTheProgramsIdsThatNeverWas", badWindow,
                    fake::ownResourceBase + 0xf000, true, 0},
        AnswerError{"AnotherClientsWindowGone", badWindow, 0x600005, true, 0},
        AnswerError{"TheProgramsOwnWindowGone", badWindow, fake::sdlWindow, true, 1},
        AnswerError{"AnAtomInTheProgramsOwnRequest", badAtom, 0x7ffffff0, false, 1},
        AnswerError{"AWindowAmongItsIdsInTheProgramsOwnRequest", badWindow,
                    fake::ownResourceBase + 0xf000, false, 1}),
    [](const testing::TestParamInfo<AnswerError>& info) { return info.param.name; });

// A grab asked while the window is not viewable would wait in the classic
// library's loop for ever, deaf to SIGTERM: it is kept, answered as
// granted, and asked of the library once the window is viewable again.
SDL_GrabMode RecordedGrab(SDL_GrabMode mode)
{
    fake::Record("the library's grab(" + std::to_string(mode) + ")");
    return mode == SDL_GRAB_QUERY ? SDL_GRAB_OFF : mode;
}

struct Grabbing {
    const char* name;
    Uint8 linkedPatch;
    bool viewable;
    Calls asked;      // asking for the grab, then its query
    Calls whenShown; // the window then viewable
};

void PrintTo(const Grabbing& c, std::ostream* out)
{
    *out << c.name;
}

class GrabTest : public testing::TestWithParam<Grabbing> {};

TEST_P(GrabTest, NeverWaitsForTheWindowToBeShown)
{
    const Grabbing& grabbing = GetParam();
    fake::Script script;
    script.linkedPatch = grabbing.linkedPatch;
    script.windowViewable = grabbing.viewable;
    fake::Reset(script);
    EXPECT_EQ(AskForGrab(SDL_GRAB_ON, RecordedGrab), SDL_GRAB_ON);
    AskForGrab(SDL_GRAB_QUERY, RecordedGrab);
    EXPECT_EQ(fake::Calls(), grabbing.asked);
    script.windowViewable = true;
    fake::Reset(script);
    TakeKeptGrab(RecordedGrab);
    TakeKeptGrab(RecordedGrab);
    EXPECT_EQ(fake::Calls(), grabbing.whenShown);
    AskForGrab(SDL_GRAB_OFF, RecordedGrab);
}

INSTANTIATE_TEST_SUITE_P(
    Display, GrabTest,
    testing::Values(
        Grabbing{"ClassicMinimised", 15, false, {}, {"the library's grab(1)"}},
        Grabbing{"ClassicShown", 15, true, {"the library's grab(1)", "the library's grab(-1)"},
                 {}},
        // The compatibility library waits for nothing.
        Grabbing{"CompatMinimised", 60, false,
                 {"the library's grab(1)", "the library's grab(-1)"}, {}}),
    [](const testing::TestParamInfo<Grabbing>& info) { return info.param.name; });

} // namespace
