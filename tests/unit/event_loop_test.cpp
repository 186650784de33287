// The event loop: dispatch, key handling, the quit request, and when it
// draws or sleeps.
#include "core/display.h"
#include "core/platform.h"
#include "platform/posix/posix_start_watch.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"
#include "support/recording_hooks.h"

#include <gtest/gtest.h>

#include <csignal>

#include <string>
#include <vector>

// The skeleton's own functions, which a program cannot reach.
using namespace vantrel;

namespace {

using Calls = std::vector<std::string>;
using Events = std::vector<SDL_Event>;

const std::string pollNone = "SDL_PollEvent -> none";
const std::string pollQuit = "SDL_PollEvent -> SDL_QUIT";
const std::string pollKeyDown = "SDL_PollEvent -> SDL_KEYDOWN";
const std::string snapshot = "SDL_GetKeyState(NULL)";
const std::string pushQuit = "SDL_PushEvent(SDL_QUIT) -> 0";
const std::string pollKeyUp = "SDL_PollEvent -> SDL_KEYUP";
// Whether a key-up waits behind a key-down of a key the snapshot has up.
std::string Peek(int queued)
{
    return "SDL_PeepEvents(peek) -> " + std::to_string(queued);
}
// F1 on X11 under a window manager: the window manager asked to switch.
const Calls toggle = {"SDL_GetVideoSurface -> surface",
                      "XSendEvent(0x1, 0x180000, _NET_WM_STATE to 0x200: 2 "
                      "_NET_WM_STATE_FULLSCREEN, source 1)",
                      "XFlush"};
const Calls frame = {"DrawFrame(surface)", "SDL_GL_SwapBuffers"};
// A resize to the window's size, 800x600 by the time it is handled: the
// surface given it, then the viewport.
const Calls followResize = {"SDL_PollEvent -> SDL_VIDEORESIZE", "SDL_GetVideoSurface -> surface",
                            "XGetGeometry(0x200)", "ResizeViewport(800, 600)"};
const Calls lastFrame = {pollNone, "DrawFrame(surface)", "SDL_GL_SwapBuffers", "<out of input>",
                         pollQuit};

Calls Join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Starts each test the way the program reaches the loop: a window open and
// StartApp's flags set.
void Begin(fake::Script script = fake::Script())
{
    script.videoModeSet = true;
    script.windowWidth = 800;
    script.windowHeight = 600;
    fake::Reset(script);
    screen = fake::Surface();
    appActive = mouseFocus = inputFocus = true;
}

struct Dispatch {
    const char* name;
    SDL_Event event;
    Calls handling; // what handling the event calls, between its poll and the next
};

void PrintTo(const Dispatch& c, std::ostream* out)
{
    *out << c.name;
}

class DispatchTest : public testing::TestWithParam<Dispatch> {};

TEST_P(DispatchTest, HandsEachEventToItsHandler)
{
    const Dispatch& dispatch = GetParam();
    Begin();
    fake::Queue({dispatch.event, fake::OfType(SDL_QUIT)});
    RunEventLoop();
    const char* type = fake::Calls().front().c_str();
    EXPECT_EQ(fake::Calls(), Join({{type}, dispatch.handling, {pollQuit}}));
    EXPECT_TRUE(appActive && mouseFocus && inputFocus);
}

INSTANTIATE_TEST_SUITE_P(
    EventLoop, DispatchTest,
    testing::Values(
        Dispatch{"Resize", fake::Resize(800, 600),
                 Calls(followResize.begin() + 1, followResize.end())},
        Dispatch{"ButtonDown", fake::Button(SDL_MOUSEBUTTONDOWN, 3, 10, 20),
                 {"OnMouseButton(3, 1, 10, 20)"}},
        Dispatch{"Hover", fake::Motion(0, 5, -7), {"OnMouseHover(5, -7)"}},
        Dispatch{"Drag", fake::Motion(SDL_BUTTON_LMASK, -3, 4), {"OnMouseDrag(-3, 4)"}},
        Dispatch{"MiddleHeld", fake::Motion(SDL_BUTTON_MMASK, 1, 1), {}},
        Dispatch{"RightHeld", fake::Motion(SDL_BUTTON_RMASK, 1, 1), {}},
        Dispatch{"LeftAndRightHeld", fake::Motion(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, 1, 1), {}},
        Dispatch{"KeyDownOfAnotherKey", fake::KeyDown(SDLK_a), {snapshot}},
        Dispatch{"KeyUp", fake::KeyUp(SDLK_ESCAPE), {}},
        Dispatch{"ButtonUp", fake::Button(SDL_MOUSEBUTTONUP, 1, 10, 20), {}},
        Dispatch{"Joystick", fake::OfType(SDL_JOYAXISMOTION), {}},
        Dispatch{"JoystickButton", fake::OfType(SDL_JOYBUTTONUP), {}},
        Dispatch{"WindowManager", fake::OfType(SDL_SYSWMEVENT), {}},
        Dispatch{"Expose", fake::OfType(SDL_VIDEOEXPOSE), {}},
        Dispatch{"User", fake::OfType(SDL_USEREVENT), {}}),
    [](const testing::TestParamInfo<Dispatch>& info) { return info.param.name; });

// The program's event hook sees every event the loop takes, each after the
// skeleton's own handling of it, the quit that ends the loop included: the
// C++ form, then the C one.
TEST(EventLoop, HandsEveryEventToTheProgramAfterItsOwnHandling)
{
    Begin();
    recordingOnEvent = true;
    fake::Queue({fake::KeyDown(SDLK_a), fake::KeyUp(SDLK_a),
                 fake::Button(SDL_MOUSEBUTTONUP, 1, 2, 3), fake::Resize(800, 600),
                 fake::OfType(SDL_USEREVENT), fake::OfType(SDL_QUIT)});
    RunEventLoop();
    recordingOnEvent = false;
    EXPECT_EQ(fake::Calls(),
              Join({{pollKeyDown, snapshot, Peek(5), "OnEvent(SDL_KEYDOWN)",
                     "OnEvent(&SDL_KEYDOWN)", "SDL_PollEvent -> SDL_KEYUP", "OnEvent(SDL_KEYUP)",
                     "OnEvent(&SDL_KEYUP)", "SDL_PollEvent -> SDL_MOUSEBUTTONUP",
                     "OnEvent(SDL_MOUSEBUTTONUP)", "OnEvent(&SDL_MOUSEBUTTONUP)"},
                    followResize,
                    {"OnEvent(SDL_VIDEORESIZE)", "OnEvent(&SDL_VIDEORESIZE)",
                     "SDL_PollEvent -> event 24", "OnEvent(event 24)", "OnEvent(&event 24)",
                     pollQuit, "OnEvent(SDL_QUIT)", "OnEvent(&SDL_QUIT)"}}));
}

TEST(EventLoop, AProgramsQuitRequestEndsTheLoop)
{
    Begin();
    fake::Queue({fake::Motion(0, 1, 1)});
    fake::Later({fake::Resize(800, 600)});
    RequestQuit();
    RunEventLoop();
    // Behind events already queued, ahead of those still to come.
    EXPECT_EQ(fake::Calls(), (Calls{pushQuit, "SDL_PollEvent -> SDL_MOUSEMOTION",
                                    "OnMouseHover(1, 1)", pollQuit}));
}

TEST(EventLoop, QuitEndsTheLoopWithEventsStillQueued)
{
    Begin();
    fake::Queue({fake::OfType(SDL_QUIT), fake::Resize(800, 600), fake::KeyDown(SDLK_F1)});
    RunEventLoop();
    EXPECT_EQ(fake::Calls(), Calls{pollQuit});
}

TEST(EventLoop, DrainsABacklogBeforeDrawing)
{
    Begin();
    fake::Queue({fake::Motion(0, 1, 2), fake::Motion(0, 3, 4), fake::Resize(800, 600)});
    RunEventLoop();
    EXPECT_EQ(fake::Calls(), Join({{"SDL_PollEvent -> SDL_MOUSEMOTION", "OnMouseHover(1, 2)",
                                    "SDL_PollEvent -> SDL_MOUSEMOTION", "OnMouseHover(3, 4)"},
                                   followResize, lastFrame}));
}

TEST(EventLoop, DrawsContinuouslyWhileActive)
{
    Begin();
    fake::Later({}); // nothing arrives during the first two frames
    fake::Later({});
    RunEventLoop();
    EXPECT_EQ(fake::Calls(), Join({{pollNone}, frame, {pollNone}, frame, lastFrame}));
}

TEST(EventLoop, WhileInactiveWaitsAndDrawsOneFramePerWakeUp)
{
    Begin();
    fake::Queue({fake::Active(0, SDL_APPACTIVE)});
    fake::Later({fake::Motion(0, 1, 1)}); // wakes the first wait
    fake::Later({});                      // nothing during that frame
    fake::Later({fake::Active(1, SDL_APPACTIVE)});
    fake::Later({});
    RunEventLoop();
    EXPECT_EQ(fake::Calls(),
              Join({{"SDL_PollEvent -> SDL_ACTIVEEVENT", pollNone, "SDL_WaitEvent(NULL)"}, frame,
                    {"SDL_PollEvent -> SDL_MOUSEMOTION", "OnMouseHover(1, 1)", pollNone,
                     "SDL_WaitEvent(NULL)"},
                    frame,
                    // Active again: drawing goes on without waiting.
                    {"SDL_PollEvent -> SDL_ACTIVEEVENT"}, lastFrame}));
}

TEST(EventLoop, LosingOnlyTheMouseKeepsDrawing)
{
    Begin();
    fake::Queue({fake::Active(0, SDL_APPMOUSEFOCUS)});
    RunEventLoop();
    EXPECT_EQ(fake::Calls(), Join({{"SDL_PollEvent -> SDL_ACTIVEEVENT"}, lastFrame}));
    EXPECT_TRUE(appActive);
    EXPECT_FALSE(mouseFocus);
    EXPECT_TRUE(inputFocus);
}

struct Activation {
    Uint8 gain;
    Uint8 state;
    bool appActive, mouseFocus, inputFocus; // afterwards
};

void PrintTo(const Activation& c, std::ostream* out)
{
    *out << "gain " << int(c.gain) << ", state " << int(c.state);
}

class ActivationTest : public testing::TestWithParam<Activation> {};

TEST_P(ActivationTest, SetsTheFlagsWhoseBitsAreSetToTheGain)
{
    const Activation& activation = GetParam();
    Begin();
    // Every flag starts opposite to the gain, so a flag left alone shows.
    appActive = mouseFocus = inputFocus = activation.gain == 0;
    fake::Queue({fake::Active(activation.gain, activation.state), fake::OfType(SDL_QUIT)});
    RunEventLoop();
    EXPECT_EQ(appActive, activation.appActive);
    EXPECT_EQ(mouseFocus, activation.mouseFocus);
    EXPECT_EQ(inputFocus, activation.inputFocus);
}

// state bits: SDL_APPMOUSEFOCUS 1, SDL_APPINPUTFOCUS 2, SDL_APPACTIVE 4
INSTANTIATE_TEST_SUITE_P(EventLoop, ActivationTest,
                         testing::Values(Activation{0, 0, true, true, true},
                                         Activation{0, 1, true, false, true},
                                         Activation{0, 2, true, true, false},
                                         Activation{0, 3, true, false, false},
                                         Activation{0, 4, false, true, true},
                                         Activation{0, 5, false, false, true},
                                         Activation{0, 6, false, true, false},
                                         Activation{0, 7, false, false, false},
                                         Activation{1, 0, false, false, false},
                                         Activation{1, 1, false, true, false},
                                         Activation{1, 2, false, false, true},
                                         Activation{1, 4, true, false, false},
                                         Activation{1, 7, true, true, true},
                                         Activation{2, 7, true, true, true}));

struct Keys {
    const char* name;
    std::vector<SDLKey> heldBefore; // down before the test, their events long handled
    Events events;
    int pushResult;
    bool keyboardUnavailable;
    Calls calls;
};

void PrintTo(const Keys& c, std::ostream* out)
{
    *out << c.name;
}

class KeysTest : public testing::TestWithParam<Keys> {};

TEST_P(KeysTest, ActOnTheKeyNamedOrTheKeyboardSnapshot)
{
    const Keys& keys = GetParam();
    fake::Script script;
    script.pushResult = keys.pushResult;
    script.keyboardUnavailable = keys.keyboardUnavailable;
    Begin(script);
    for (SDLKey key : keys.heldBefore) {
        fake::Hold(key);
    }
    fake::Queue(keys.events);
    RunEventLoop();
    EXPECT_EQ(fake::Calls(), keys.calls);
}

INSTANTIATE_TEST_SUITE_P(
    EventLoop, KeysTest,
    testing::Values(
        Keys{"Escape", {}, {fake::KeyDown(SDLK_ESCAPE)}, 0, false,
             {pollKeyDown, snapshot, pushQuit, pollQuit}},
        // Any result but -1 is a posted request.
        Keys{"EscapePushAnsweringOne", {}, {fake::KeyDown(SDLK_ESCAPE)}, 1, false,
             {pollKeyDown, snapshot, "SDL_PushEvent(SDL_QUIT) -> 1", pollQuit}},
        Keys{"F1", {}, {fake::KeyDown(SDLK_F1)}, 0, false,
             Join({{pollKeyDown, snapshot}, toggle, lastFrame})},
        // A switch is no action to repeat: once per press.
        Keys{"F1HeldThroughRepeats", {},
             {fake::KeyDown(SDLK_F1), fake::KeyDown(SDLK_F1), fake::KeyDown(SDLK_F1)}, 0, false,
             Join({{pollKeyDown, snapshot}, toggle, {pollKeyDown, snapshot, pollKeyDown, snapshot},
                   lastFrame})},
        // Both down: each key-down asks to quit; F1's own switches. The quit
        // queued by the first ends the loop after the second.
        Keys{"EscapeAndF1", {}, {fake::KeyDown(SDLK_ESCAPE), fake::KeyDown(SDLK_F1)}, 0, false,
             Join({{pollKeyDown, snapshot, pushQuit, pollKeyDown, snapshot, pushQuit}, toggle,
                   {pollQuit}})},
        Keys{"AnyKeyWhileEscapeHeld", {SDLK_ESCAPE}, {fake::KeyDown(SDLK_SPACE)}, 0, false,
             {pollKeyDown, snapshot, pushQuit, pollQuit}},
        // F1's press was handled long ago: another key switches nothing.
        Keys{"AnyKeyWhileF1Held", {SDLK_F1}, {fake::KeyDown(SDLK_q)}, 0, false,
             Join({{pollKeyDown, snapshot}, lastFrame})},
        // A tap released before its key-down is handled still counts: the
        // snapshot says "up", the event names the key, its key-up follows.
        Keys{"EscapeTapAlreadyReleased", {},
             {fake::KeyDown(SDLK_ESCAPE), fake::KeyUp(SDLK_ESCAPE)}, 0, false,
             {pollKeyDown, snapshot, Peek(1), pushQuit, pollKeyUp, pollQuit}},
        Keys{"F1TapAlreadyReleased", {}, {fake::KeyDown(SDLK_F1), fake::KeyUp(SDLK_F1)}, 0, false,
             Join({{pollKeyDown, snapshot, Peek(1)}, toggle, {pollKeyUp}, lastFrame})},
        // Two taps of F1 both switch: there and back.
        Keys{"TwoF1TapsAlreadyReleased", {},
             {fake::KeyDown(SDLK_F1), fake::KeyUp(SDLK_F1), fake::KeyDown(SDLK_F1),
              fake::KeyUp(SDLK_F1)},
             0, false,
             Join({{pollKeyDown, snapshot, Peek(3)}, toggle, {pollKeyUp},
                   {pollKeyDown, snapshot, Peek(1)}, toggle, {pollKeyUp}, lastFrame})},
        // The compatibility library's repeat, re-armed after the key-up once
        // unicode translation is on: no press made these, and they reach
        // nobody.
        Keys{"RepeatsAfterF1sKeyUp", {},
             {fake::KeyDown(SDLK_F1), fake::KeyUp(SDLK_F1), fake::Repeat(SDLK_F1),
              fake::Repeat(SDLK_F1)},
             0, false,
             Join({{pollKeyDown, snapshot, Peek(3)}, toggle,
                   {pollKeyUp, pollKeyDown, snapshot, Peek(1), pollKeyDown, snapshot, Peek(0)},
                   lastFrame})},
        Keys{"RepeatsAfterEscapesKeyUp", {},
             {fake::KeyDown(SDLK_ESCAPE), fake::KeyUp(SDLK_ESCAPE), fake::Repeat(SDLK_ESCAPE)}, 0,
             false,
             {pollKeyDown, snapshot, Peek(2), pushQuit, pollKeyUp, pollKeyDown, snapshot, Peek(1),
              pollQuit}},
        // Held and named at once: one request, not two.
        Keys{"EscapeHeldAndNamed", {SDLK_ESCAPE}, {fake::KeyDown(SDLK_ESCAPE)}, 0, false,
             {pollKeyDown, snapshot, pushQuit, pollQuit}},
        // Another key, with Escape and F1 up: nothing.
        Keys{"AnotherKeyTapAlreadyReleased", {}, {fake::KeyDown(SDLK_a), fake::KeyUp(SDLK_a)}, 0,
             false, Join({{pollKeyDown, snapshot, Peek(1), pollKeyUp}, lastFrame})},
        // Without a snapshot the key the event names still acts.
        Keys{"NoSnapshot", {}, {fake::KeyDown(SDLK_ESCAPE)}, 0, true,
             {pollKeyDown, snapshot, pushQuit, pollQuit}},
        Keys{"NoSnapshotAnotherKey", {}, {fake::KeyDown(SDLK_a)}, 0, true,
             Join({{pollKeyDown, snapshot}, lastFrame})},
        // A symbol beyond SDL's keys, in events the program made up: handed
        // on, with no state of it read or kept.
        Keys{"MadeUpKeyBeyondSdlsKeys", {},
             {fake::KeyDown(SDLKey(SDLK_LAST + 100)), fake::KeyUp(SDLKey(SDLK_LAST + 100))}, 0,
             false, Join({{pollKeyDown, snapshot, pollKeyUp}, lastFrame})}),
    [](const testing::TestParamInfo<Keys>& info) { return info.param.name; });

// A program that takes Escape, F1 and the close gets them in OnEvent, and
// the skeleton does nothing with them; a signal still ends the loop, at the
// quit SDL makes of it.
TEST(EventLoop, KeysAndTheCloseTakenByTheProgramReachOnlyItsOnEvent)
{
    Begin();
    fake::Queue({fake::KeyDown(SDLK_ESCAPE), fake::KeyDown(SDLK_F1), fake::OfType(SDL_QUIT),
                 fake::Resize(800, 600)});
    const ChildResult run = RunInChild([] {
        // SDL's answer to the quit signals taken in under the start's watch,
        // as the window opens.
        WatchStart();
        StartSdlVideoWatched(false);
        EndStartWatch();
        settings.takesEscape = settings.takesF1 = settings.takesClose = true;
        recordingOnEvent = true;
        duringFrame = [] { raise(SIGTERM); };
        RunEventLoop();
    });
    EXPECT_EQ(run.calls,
              Join({{"SDL_InitSubSystem(0x20), XCOMPOSEFILE names a table without sequences",
                     pollKeyDown, snapshot, "OnEvent(SDL_KEYDOWN)", "OnEvent(&SDL_KEYDOWN)",
                     pollKeyDown, snapshot, "OnEvent(SDL_KEYDOWN)", "OnEvent(&SDL_KEYDOWN)",
                     pollQuit, "OnEvent(SDL_QUIT)", "OnEvent(&SDL_QUIT)"},
                    followResize,
                    {"OnEvent(SDL_VIDEORESIZE)", "OnEvent(&SDL_VIDEORESIZE)", pollNone,
                     "DrawFrame(surface)", "SDL_GL_SwapBuffers", "<out of input>", pollQuit,
                     "OnEvent(SDL_QUIT)", "OnEvent(&SDL_QUIT)", "<returned>"}}));
}

TEST(EventLoop, AQuitRequestEndsTheLoopWhereTheProgramTakesTheClose)
{
    Begin();
    fake::Queue({fake::OfType(SDL_QUIT)});
    const ChildResult run = RunInChild([] {
        settings.takesClose = true;
        duringFrame = RequestQuit;
        RunEventLoop();
    });
    EXPECT_EQ(run.calls, (Calls{pollQuit, pollNone, "DrawFrame(surface)", pushQuit,
                                "SDL_GL_SwapBuffers", "<out of input>", pollQuit, "<returned>"}));
}

TEST(EventLoop, AQuitRequestThatCannotBePostedEndsTheProgram)
{
    fake::Script script;
    script.pushResult = -1;
    Begin(script);
    fake::Queue({fake::KeyDown(SDLK_ESCAPE), fake::Resize(800, 600)});
    const ChildResult run = RunInChild(RunEventLoop);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "SDL_QUIT event can't be pushed: event queue full\n");
    EXPECT_EQ(run.calls, (Calls{pollKeyDown, snapshot, "SDL_PushEvent(SDL_QUIT) -> -1"}));
}

TEST(EventLoop, ARefusedFullscreenSwitchIsReportedAndTheLoopGoesOn)
{
    // The library's own switch, as on Wayland, where SDL has no X11 window.
    fake::Script script;
    script.toggleResult = 0;
    script.wmInfoAvailable = false;
    Begin(script);
    fake::Queue({fake::KeyDown(SDLK_F1)});
    const ChildResult run = RunInChild(RunEventLoop);
    EXPECT_EQ(run.output, "Unable to toggle fullscreen: toggle refused\n");
    EXPECT_EQ(run.calls, Join({{pollKeyDown, snapshot, "SDL_GetVideoSurface -> surface",
                                "SDL_WM_ToggleFullScreen(surface) -> 0"},
                               lastFrame, {"<returned>"}}));
}

// Relative motion is the pointer's since the motion before on both
// libraries, as the compatibility library counts it: the classic one counts
// the first motion, and the first after a mode is set, from 0,0.
struct Moving {
    const char* name;
    Uint8 linkedPatch;
    bool grabbedAndHidden; // the library reports the pointer's own motion
    Calls hovers;
};

void PrintTo(const Moving& c, std::ostream* out)
{
    *out << c.name;
}

SDL_Event MotionTo(Uint16 x, Uint16 y, Sint16 xrel, Sint16 yrel)
{
    SDL_Event event = fake::Motion(0, xrel, yrel);
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

class RelativeMotionTest : public testing::TestWithParam<Moving> {};

TEST_P(RelativeMotionTest, IsThePointersSinceTheMotionBefore)
{
    const Moving& moving = GetParam();
    fake::Script script;
    script.linkedPatch = moving.linkedPatch;
    const ChildResult run = RunInChild([&] {
        Begin(script);
        if (moving.grabbedAndHidden) {
            SDL_WM_GrabInput(SDL_GRAB_ON);
            SDL_ShowCursor(SDL_DISABLE);
        }
        // As the classic library reports them: the first from 0,0, then a
        // motion after a mode was set, from 0,0 again.
        fake::Queue({MotionTo(444, 309, 444, 309), MotionTo(450, 305, 6, -4),
                     MotionTo(460, 300, 460, 300), fake::OfType(SDL_QUIT)});
        RunEventLoop();
    });
    Calls hovers;
    for (const std::string& call : run.calls) {
        if (call.rfind("OnMouseHover", 0) == 0) {
            hovers.push_back(call);
        }
    }
    EXPECT_EQ(hovers, moving.hovers);
}

INSTANTIATE_TEST_SUITE_P(
    EventLoop, RelativeMotionTest,
    testing::Values(
        Moving{"Classic", 15, false,
               {"OnMouseHover(0, 0)", "OnMouseHover(6, -4)", "OnMouseHover(10, -5)"}},
        // The library's own count is the pointer's motion then.
        Moving{"ClassicGrabbedWithTheCursorHidden", 15, true,
               {"OnMouseHover(444, 309)", "OnMouseHover(6, -4)", "OnMouseHover(460, 300)"}},
        // The compatibility library's count is left as it is.
        Moving{"Compat", 60, false,
               {"OnMouseHover(444, 309)", "OnMouseHover(6, -4)", "OnMouseHover(460, 300)"}}),
    [](const testing::TestParamInfo<Moving>& info) { return info.param.name; });

} // namespace
