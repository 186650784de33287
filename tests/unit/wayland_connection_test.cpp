// The driver choice on a Wayland desktop, and the quit that follows a lost
// compositor.
#include "platform/linux/linux.h"
#include "core/display.h"
#include "core/platform.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/posix/posix_start_watch.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The skeleton's own functions, which a program cannot reach.
using namespace vantrel;

namespace {

using Calls = std::vector<std::string>;

struct Session {
    const char* name;
    Uint8 linkedPatch;   // 15: the classic library; 60: the compatibility one
    const char* wayland; // WAYLAND_DISPLAY; null: unset
    bool xDisplayOpens;
    Calls probe;         // what is asked of X
    const char* driver;  // SDL_VIDEODRIVER after
};

void PrintTo(const Session& session, std::ostream* out)
{
    *out << session.name;
}

const Calls noX = {"XOpenDisplay(NULL) -> NULL"};
const Calls anX = {"XOpenDisplay(NULL) -> display", "XCloseDisplay(display)"};

class DriverChoiceTest : public testing::TestWithParam<Session> {};

TEST_P(DriverChoiceTest, TakesWaylandOnlyWhereXCannotServe)
{
    if (getenv("SDL_VIDEODRIVER")) {
        GTEST_SKIP() << "started with SDL_VIDEODRIVER set: the user's choice, which always wins";
    }
    const Session& session = GetParam();
    fake::Script script;
    script.linkedPatch = session.linkedPatch;
    script.xDisplayOpens = session.xDisplayOpens;
    fake::Reset(script);
    const ChildResult run = RunInChild([&] {
        SetOrUnset("WAYLAND_DISPLAY", session.wayland);
        if (session.linkedPatch >= 50) {
            // As the compatibility library does as it loads, for programs
            // that link Xlib.
            setenv("SDL_VIDEODRIVER", "x11", 1);
        }
        PrepareVideoDriver();
        const char* driver = getenv("SDL_VIDEODRIVER");
        fake::Record(std::string("SDL_VIDEODRIVER ") + (driver ? driver : "unset"));
    });
    Calls expected = session.probe;
    expected.push_back(std::string("SDL_VIDEODRIVER ") + session.driver);
    expected.push_back("<returned>");
    // Xlib's error handlers are set whatever the choice; the rest is this test's.
    Calls made;
    for (const std::string& call : run.calls) {
        if (call.rfind("XSet", 0) != 0) {
            made.push_back(call);
        }
    }
    EXPECT_EQ(made, expected);
    EXPECT_EQ(run.output, "");
}

INSTANTIATE_TEST_SUITE_P(
    Display, DriverChoiceTest,
    testing::Values(
        Session{"CompatWaylandWithoutX", 60, "wayland-1", false, noX, "wayland"},
        Session{"CompatWaylandBesideX", 60, "wayland-1", true, anX, "x11"},
        Session{"CompatNoWayland", 60, nullptr, false, {}, "x11"},
        Session{"CompatEmptyWayland", 60, "", false, {}, "x11"},
        Session{"ClassicWaylandWithoutX", 15, "wayland-1", false, {}, "x11"}),
    [](const testing::TestParamInfo<Session>& info) { return info.param.name; });

// Whatever the driver, a quit with the connection to the display intact,
// or one the program cannot look into, is the user's.
TEST(Display, AQuitOnAnIntactConnectionGoesOn)
{
    for (const char* driver : {"x11", "wayland", "dummy"}) {
        fake::Script script;
        script.videoDriver = driver;
        fake::Reset(script);
        const ChildResult run = RunInChild([] { EndIfCompositorLost(); });
        EXPECT_EQ(run.status, 0) << driver;
        EXPECT_EQ(run.output, "") << driver;
        EXPECT_EQ(run.calls, Calls{"<returned>"}) << driver;
    }
}

// A compositor that listens and has not answered yet, as SDL2 meets it.
std::string ListenAsACompositor(std::string& folder)
{
    std::string name = "/tmp/vantrel-view-XXXXXX";
    folder = mkdtemp(&name[0]) ? name : "";
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string path = folder + "/wayland-1";
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the sockets API
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener, 1);
    return path;
}

// The start's look at the compositor comes on a timer, whatever the code it
// interrupts: that code's errno is as it was after the look.
TEST(Display, TheStartsLookAtTheCompositorLeavesErrnoAsItWas)
{
    fake::Reset(fake::Script());
    std::string folder;
    const std::string path = ListenAsACompositor(folder);
    const ChildResult run = RunInChild([&] {
        setenv("SDL_VIDEODRIVER", "wayland", 1);
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        setenv("WAYLAND_DISPLAY", "wayland-1", 1);
        WatchStart();
        WatchStartDisplay();
        errno = 0;
        raise(SIGALRM);
        fake::Record("errno " + std::to_string(errno));
        EndStartWatch();
    });
    unlink(path.c_str());
    rmdir(folder.c_str());
    EXPECT_EQ(run.status, 0) << run.output << run.errors;
    EXPECT_EQ(run.calls, (Calls{"XSetErrorHandler(handler)", "errno 0", "<returned>"}));
}

} // namespace

namespace {

const std::string compositorLost = "vantrel: lost the connection to the Wayland compositor\n";
const std::string sdl2Loops = "<SDL2 loops on the broken connection>";

// SDL2's window on a compositor, open as the program has it once
// OpenVideoSurface has returned, and the loop's flags as StartApp sets them.
fake::Script OnCompositor()
{
    fake::Script script;
    script.videoDriver = "wayland";
    script.waylandWindow = true;
    script.videoModeSet = true;
    return script;
}

void OpenOnCompositor()
{
    screen = fake::Surface();
    appActive = mouseFocus = inputFocus = true;
    WatchCompositor();
}

struct Loss {
    const char* name;
    fake::Script::Loss where;
    fake::Events queued; // before the loop starts
    std::vector<fake::FromCompositor> whileAsleep;
};

void PrintTo(const Loss& loss, std::ostream* out)
{
    *out << loss.name;
}

class LosingTheCompositorTest : public testing::TestWithParam<Loss> {};

// Wherever the connection breaks, the program ends with status 1 and its
// line before SDL2 pumps the broken connection again.
TEST_P(LosingTheCompositorTest, EndsTheProgramBeforeSdlPumpsTheBrokenConnection)
{
    fake::Script script = OnCompositor();
    script.compositorLoss = GetParam().where;
    fake::Reset(script);
    const ChildResult run = RunInChild([&] {
        OpenOnCompositor();
        fake::Queue(GetParam().queued);
        for (const fake::FromCompositor& arrival : GetParam().whileAsleep) {
            fake::WhileAsleepOnCompositor(arrival);
        }
        RunEventLoop();
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, compositorLost);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(std::count(run.calls.begin(), run.calls.end(), sdl2Loops), 0);
}

fake::FromCompositor Lost()
{
    fake::FromCompositor lost;
    lost.lost = true;
    return lost;
}

INSTANTIATE_TEST_SUITE_P(
    Wayland, LosingTheCompositorTest,
    testing::Values(
        // SDL2 reports the quit, and the compatibility library pumps on.
        Loss{"InSdlsPump", fake::Script::Loss::inSdlPump, {}, {}},
        // Mesa's read in the swap; SDL's next pump would loop.
        Loss{"InTheSwap", fake::Script::Loss::inSwap, {}, {}},
        // While the hidden window sleeps on the connection.
        Loss{"WhileAsleep", fake::Script::Loss::never, {fake::Active(0, SDL_APPACTIVE)},
             {fake::FromCompositor{{}}, Lost()}}),
    [](const testing::TestParamInfo<Loss>& info) { return info.param.name; });

// What the frame watch does at each frame presented.
enum class Step { present, wait499, wait1, wait1000, show, remakeSurface };

struct Watch {
    const char* name;
    std::vector<Step> steps;
    Calls calls; // those the watch makes, and each swap
};

void PrintTo(const Watch& watch, std::ostream* out)
{
    *out << watch.name;
}

const std::string ask = "wl_surface_frame(surface 0)";
const std::string swap = "SDL_GL_SwapBuffers";
const std::string answered = "wl_callback_destroy"; // by the program, once answered
const std::string hidden = "SDL_PushEvent(SDL_ACTIVEEVENT, gain 0) -> 0";
const std::string shown = "SDL_PushEvent(SDL_ACTIVEEVENT, gain 1) -> 0";
const std::string expose = "SDL_PushEvent(SDL_VIDEOEXPOSE) -> 0";

void Take(Step step)
{
    switch (step) {
    case Step::present: PresentFrame(); break;
    case Step::wait499: fake::AdvanceClock(499); break;
    case Step::wait1: fake::AdvanceClock(1); break;
    case Step::wait1000: fake::AdvanceClock(1000); break;
    case Step::show: fake::ShowFrames(); break;
    case Step::remakeSurface: fake::RemakeWaylandSurface(); break;
    }
}

class FrameWatchTest : public testing::TestWithParam<Watch> {};

TEST_P(FrameWatchTest, TellsTheLoopWhenNobodySeesTheWindowAndWhenItIsShown)
{
    fake::Reset(OnCompositor());
    const ChildResult run = RunInChild([] {
        OpenOnCompositor();
        for (const Step step : GetParam().steps) {
            Take(step);
        }
    });
    Calls made;
    for (const std::string& call : run.calls) {
        if (call.rfind("SDL_GL_GetProcAddress", 0) != 0 && call != "wl_display_create_queue" &&
            call != "<returned>" && call != "<out of input>") {
            made.push_back(call);
        }
    }
    EXPECT_EQ(made, GetParam().calls);
    EXPECT_EQ(run.status, 0);
}

using S = Step;

INSTANTIATE_TEST_SUITE_P(
    Wayland, FrameWatchTest,
    testing::Values(
        // One request at a time, each answered within the limit.
        Watch{"AnsweredFramesTellNothing",
              {S::present, S::wait499, S::present, S::show, S::wait499, S::present},
              {ask, swap, swap, answered, ask, swap}},
        Watch{"UnansweredForHalfASecondIsHiddenOnce",
              {S::present, S::wait499, S::present, S::wait1, S::present, S::wait1000, S::present},
              {ask, swap, swap, hidden, swap, swap}},
        // The answer to the request made before hiding brings one frame,
        // whose request, answered too, shows the window.
        Watch{"TheAnswersShowItAgain",
              {S::present, S::wait499, S::wait1, S::present, S::show, S::present, S::show,
               S::present},
              {ask, swap, hidden, swap, answered, expose, ask, swap, answered, shown, ask, swap}},
        // Answered as the compositor hid the window, and nothing since.
        Watch{"ALateAnswerFromBeforeHidingKeepsItHidden",
              {S::present, S::wait499, S::wait1, S::present, S::show, S::present, S::wait1000,
               S::present},
              {ask, swap, hidden, swap, answered, expose, ask, swap, swap}},
        // An answer after a short wait: it was never hidden.
        Watch{"ALateAnswerBeforeTheLimitTellsNothing",
              {S::present, S::wait499, S::show, S::wait1, S::present},
              {ask, swap, answered, ask, swap}},
        // The old surface's callback would never be answered.
        Watch{"ASurfaceMadeAnewIsAskedAnew",
              {S::present, S::remakeSurface, S::wait1000, S::present},
              {ask, swap, "wl_callback_destroy", "wl_surface_frame(surface 1)", swap}}),
    [](const testing::TestParamInfo<Watch>& info) { return info.param.name; });

} // namespace
