// The driver choice on a Wayland desktop, and the quit that follows a lost
// compositor.
#include "display/display.h"
#include "display/wayland_connection.h"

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

} // namespace
