// The wait while the window is inactive: when it sleeps in the kernel on
// the X connection, what wakes it and what lets it sleep on, and where it
// leaves the waiting to SDL.
#include "platform/linux/linux.h"
#include "core/display.h"
#include "platform/wayland/wayland_connection.h"
#include "core/platform.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

// The skeleton's own functions, which a program cannot reach.
using namespace vantrel;

namespace {

using Calls = std::vector<std::string>;

const std::string pump = "SDL_PumpEvents";
const std::string nothingQueued = "SDL_PeepEvents(peek) -> 0";
const std::string queued = "SDL_PeepEvents(peek) -> 1";
const std::string xlibEmpty = "XPending -> 0";
const std::string sdlWait = "SDL_WaitEvent(NULL)";
const std::string windowAsked = "XGetGeometry(0x200)"; // is SDL's window still there?
// One look that finds nothing anywhere; a sleep on the connection follows.
const Calls sleeps = {pump, nothingQueued, windowAsked, xlibEmpty};

Calls Join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct Wait {
    const char* name;
    bool xConnection;
    fake::Events queued;                 // before the wait
    std::vector<fake::Arrival> arrivals; // on the X connection, during it
    Calls calls;
    Uint8 wokenBy; // the event left in the queue
};

void PrintTo(const Wait& c, std::ostream* out)
{
    *out << c.name;
}

class WaitTest : public testing::TestWithParam<Wait> {
protected:
    // A wait that never wakes ends the test binary instead of hanging it.
    void SetUp() override { alarm(10); }
    void TearDown() override { alarm(0); }
};

TEST_P(WaitTest, SleepsUntilAnEventIsQueuedAndLeavesItThere)
{
    const Wait& wait = GetParam();
    fake::Script script;
    script.xConnection = wait.xConnection;
    fake::Reset(script);
    fake::Queue(wait.queued);
    for (const fake::Arrival& arrival : wait.arrivals) {
        fake::WhileAsleep(arrival);
    }
    fake::Later({fake::OfType(SDL_VIDEOEXPOSE)}); // what SDL's own wait would find

    WaitForEvent();

    EXPECT_EQ(fake::Calls(), wait.calls);
    SDL_Event event;
    ASSERT_EQ(SDL_PollEvent(&event), 1);
    EXPECT_EQ(event.type, wait.wokenBy);
    // The quit signals are let through again.
    sigset_t blocked;
    sigprocmask(SIG_BLOCK, nullptr, &blocked);
    EXPECT_FALSE(sigismember(&blocked, SIGTERM));
    EXPECT_FALSE(sigismember(&blocked, SIGINT));
}

INSTANTIATE_TEST_SUITE_P(
    IdleWait, WaitTest,
    testing::Values(
        Wait{"EventAlreadyQueuedNoKernelWait", true, {fake::Resize(800, 600)}, {},
             {pump, queued, sdlWait}, SDL_VIDEORESIZE},
        Wait{"WokenByAnXEvent", true, {}, {{{fake::Active(1, SDL_APPACTIVE)}}},
             Join({sleeps, {pump, queued, sdlWait}}), SDL_ACTIVEEVENT},
        Wait{"XEventsThatMakeNoSdlEventKeepItAsleep", true, {},
             {{{}}, {{}}, {{fake::OfType(SDL_QUIT)}}},
             Join({sleeps, sleeps, sleeps, {pump, queued, sdlWait}}), SDL_QUIT},
        // Read into Xlib's queue after SDL's pump: SDL must see them first.
        Wait{"XEventsReadAfterThePumpArePumpedBeforeSleeping", true, {},
             {{{fake::OfType(SDL_VIDEOEXPOSE)}, false, true}},
             {pump, nothingQueued, windowAsked, "XPending -> 1", pump, queued, sdlWait}, SDL_VIDEOEXPOSE},
        Wait{"UnseenXEventsReadAfterThePumpThenSleeps", true, {}, {{{}, false, true}},
             Join({{pump, nothingQueued, windowAsked, "XPending -> 1"}, sleeps, {"<out of input>"},
                   {pump, queued, sdlWait}}),
             SDL_QUIT},
        // SIGTERM the moment before the sleep begins still ends it.
        Wait{"ASignalEndsTheSleep", true, {}, {{{}, true}},
             Join({sleeps, {pump, queued, sdlWait}}), SDL_QUIT},
        Wait{"NoXConnectionLeavesTheWaitToSdl", false, {}, {}, {sdlWait}, SDL_VIDEOEXPOSE},
        Wait{"NoXConnectionWithAnEventQueued", false, {fake::Resize(800, 600)}, {}, {sdlWait},
             SDL_VIDEORESIZE}),
    [](const testing::TestParamInfo<Wait>& info) { return info.param.name; });

// Another client destroyed the window: SDL heard only of an unmap and the
// program went to sleep. The look at the window fails, and the program's
// handler for fatal X errors ends it instead of a sleep that nothing ends.
TEST(IdleWait, AWindowDestroyedUnderTheSleepEndsTheProgram)
{
    fake::Script script;
    script.xConnection = true;
    script.windowDestroyed = true;
    fake::Reset(script);
    const ChildResult run = RunInChild([] {
        alarm(10);
        PrepareVideoDriver();
        WaitForEvent();
    });
    EXPECT_EQ(run.status, 1);
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(run.calls.back(), windowAsked);
}

TEST(IdleWait, TheLoopDrawsOneFramePerEventNotPerXWakeUp)
{
    alarm(10);
    fake::Script script;
    script.videoModeSet = true;
    script.xConnection = true;
    fake::Reset(script);
    screen = fake::Surface();
    appActive = mouseFocus = inputFocus = true;
    fake::Queue({fake::Active(0, SDL_APPACTIVE)});
    fake::WhileAsleep({{}});
    fake::WhileAsleep({{fake::OfType(SDL_VIDEOEXPOSE)}});
    fake::Later({fake::OfType(SDL_QUIT)}); // comes during the frame

    RunEventLoop();
    alarm(0);

    EXPECT_EQ(fake::Calls(),
              Join({{"SDL_PollEvent -> SDL_ACTIVEEVENT", "SDL_PollEvent -> none"}, sleeps, sleeps,
                    {pump, queued, sdlWait, "DrawFrame(surface)", "SDL_GL_SwapBuffers",
                     "SDL_PollEvent -> SDL_VIDEOEXPOSE", "SDL_PollEvent -> SDL_QUIT"}}));
}

} // namespace

namespace {

// On a Wayland compositor: the sleep on its connection, once the frame
// watch has told the loop that nobody sees the window.
struct WaylandWait {
    const char* name;
    std::vector<fake::FromCompositor> arrivals;
    Calls calls; // from the sleep on
    Uint8 wokenBy;
};

void PrintTo(const WaylandWait& wait, std::ostream* out)
{
    *out << wait.name;
}

const std::string announced = "wl_display_prepare_read_queue -> 0";
const std::string read = "wl_display_read_events";
// One look that finds nothing, then the sleep and what it reads.
const Calls sleepsOnCompositor = {pump, nothingQueued, announced, read};

fake::FromCompositor Shown()
{
    fake::FromCompositor shown;
    shown.framesShown = true;
    return shown;
}

fake::FromCompositor QuitSignal()
{
    fake::FromCompositor signal;
    signal.quitSignal = true;
    return signal;
}

class WaylandWaitTest : public testing::TestWithParam<WaylandWait> {};

TEST_P(WaylandWaitTest, SleepsOnTheConnectionUntilAnEventIsQueued)
{
    fake::Script script;
    script.videoDriver = "wayland";
    script.waylandWindow = true;
    fake::Reset(script);
    const ChildResult run = RunInChild([] {
        WatchCompositor();
        fake::Later({}); // nothing comes during the two frames
        fake::Later({});
        PresentFrame();        // asks for a frame callback
        fake::AdvanceClock(500);
        PresentFrame();        // unanswered: hidden
        SDL_Event told;
        SDL_PollEvent(&told); // the loop takes that in
        for (const fake::FromCompositor& arrival : GetParam().arrivals) {
            fake::WhileAsleepOnCompositor(arrival);
        }
        fake::Record("<sleeps>");
        WaitForEvent();
        SDL_Event event;
        fake::Record(SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) == 1 &&
                             event.type == GetParam().wokenBy
                         ? "<woken as expected>"
                         : "<woken by another event>");
        sigset_t blocked;
        sigprocmask(SIG_BLOCK, nullptr, &blocked);
        if (sigismember(&blocked, SIGTERM) || sigismember(&blocked, SIGINT)) {
            fake::Record("<quit signals left blocked>");
        }
    });
    const auto from = std::find(run.calls.begin(), run.calls.end(), "<sleeps>");
    ASSERT_NE(from, run.calls.end());
    Calls expected = GetParam().calls;
    expected.insert(expected.end(), {sdlWait, queued, "<woken as expected>", "<returned>"});
    EXPECT_EQ(Calls(from + 1, run.calls.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Wayland, WaylandWaitTest,
    testing::Values(
        WaylandWait{"WokenByInput", {{{fake::KeyDown(SDLK_a)}}},
                    Join({sleepsOnCompositor, {pump, queued}}), SDL_KEYDOWN},
        WaylandWait{"WokenByAClose", {{{fake::OfType(SDL_QUIT)}}},
                    Join({sleepsOnCompositor, {pump, queued}}), SDL_QUIT},
        // The compositor's traffic that makes no SDL event keeps it asleep.
        WaylandWait{"NothingForSdlKeepsItAsleep", {{{}}, {{}}, {{fake::OfType(SDL_QUIT)}}},
                    Join({sleepsOnCompositor, sleepsOnCompositor, sleepsOnCompositor,
                          {pump, queued}}),
                    SDL_QUIT},
        // Shown again: the answer to the frame callback asked before the
        // window was hidden ends the sleep for one frame, whose own request,
        // answered, then tells the loop (the frame watch's tests).
        WaylandWait{"ShownAgain", {Shown()},
                    Join({sleepsOnCompositor,
                          {pump, nothingQueued, "wl_callback_destroy",
                           "SDL_PushEvent(SDL_VIDEOEXPOSE) -> 0", pump, queued}}),
                    SDL_VIDEOEXPOSE},
        // SIGTERM the moment before the sleep begins still ends it.
        WaylandWait{"ASignalEndsTheSleep", {QuitSignal()},
                    Join({{pump, nothingQueued, announced, "wl_display_cancel_read"},
                          {pump, queued}}),
                    SDL_QUIT}),
    [](const testing::TestParamInfo<WaylandWait>& info) { return info.param.name; });

} // namespace
