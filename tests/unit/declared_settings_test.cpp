// A program that declared its own window: the size, depth, stencil and
// alpha buffers, multisampling, swap interval, no stereo and no frame it
// asked for are what the skeleton asks SDL for, and its fullscreen changes
// the mode where it asked for that.
#include "core/display.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// As vantrel_add_program generates them for
//   WIDTH 720 HEIGHT 400 DEPTH_BITS 24 STENCIL_BITS 8 ALPHA_BITS 8 SAMPLES 4
//   SWAP_INTERVAL 1 STEREO OFF BORDERLESS FULLSCREEN_CHANGES_MODE
// over the library's own defaults.
namespace vantrel {

void DeclareSettings(VantrelSettings& into)
{
    into.caption = "Declared";
    into.width = 720;
    into.height = 400;
    into.depthBits = 24;
    into.stencilBits = 8;
    into.alphaBits = 8;
    into.samples = 4;
    into.swapInterval = 1;
    into.stereo = false;
    into.borderless = true;
    into.fullscreenChangesMode = true;
}

} // namespace vantrel

// The skeleton's own functions, which a program cannot reach.
using namespace vantrel;

namespace {

using Calls = std::vector<std::string>;

const Calls requested = {
    "SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24)",
    "SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8)",
    "SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1)",
    "SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1)",
    "SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4)",
    "SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1)",
    "SDL_GL_SetAttribute(SDL_GL_STEREO, 0)",
    "PrepareWindow",
    "SDL_GL_LoadLibrary(NULL)",
    "SDL_SetVideoMode(720, 400, 32, 0x33)", // SDL_NOFRAME too
};

TEST(DeclaredSettings, AreWhatTheWindowIsOpenedWith)
{
    fake::Reset();
    const ChildResult run = RunInChild([] {
        OpenVideoSurface();
        SetFirstViewport();
    });
    EXPECT_EQ(run.output, "");
    Calls expected = requested;
    expected.insert(expected.end(), {"SDL_MapRGBA(surface format, 0, 0, 0, 0)",
                                     "SDL_FillRect(surface, NULL, 0x5a5a5a5a)",
                                     "SDL_WM_SetCaption(\"Declared\", NULL)",
                                     "ResizeViewport(720, 400)", "<returned>"});
    EXPECT_EQ(run.calls, expected);
}

// Without stereo asked for there is nothing to fall back from: a refused
// mode is the end.
TEST(DeclaredSettings, ARefusedModeIsNotTriedAgainInMono)
{
    fake::Script script;
    script.videoModeSucceeds = {false};
    fake::Reset(script);
    const ChildResult run = RunInChild(OpenVideoSurface);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Unable to open screen surface: no matching visual (attempt 1)\n");
    EXPECT_EQ(run.calls, requested);
}

struct ModeChange {
    const char* name;
    Uint8 linkedPatch;
    bool windowManager;
    std::vector<std::string> outputNames;
    std::string call; // the first call after SDL_GetVideoSurface
};

void PrintTo(const ModeChange& c, std::ostream* out)
{
    *out << c.name;
}

class FullscreenChangingModeTest : public testing::TestWithParam<ModeChange> {};

// The library's own fullscreen, which changes the mode, wherever it does
// fullscreen at all: not the compatibility library's without a window
// manager, which asks nobody, nor the classic library's through Xwayland,
// which breaks the compositor.
TEST_P(FullscreenChangingModeTest, IsTheLibrarysOwnWhereItHolds)
{
    const ModeChange& change = GetParam();
    fake::Script script;
    script.linkedPatch = change.linkedPatch;
    script.videoModeSet = true;
    script.ewmhWindowManager = change.windowManager;
    script.outputNames = change.outputNames;
    fake::Reset(script);
    const ChildResult run = RunInChild([] { ToggleFullscreen(); });
    EXPECT_EQ(run.output, "");
    ASSERT_GE(run.calls.size(), 2u);
    EXPECT_EQ(run.calls[1], change.call);
}

const std::string toggled = "SDL_WM_ToggleFullScreen(surface) -> 1";

INSTANTIATE_TEST_SUITE_P(
    DeclaredSettings, FullscreenChangingModeTest,
    testing::Values(
        ModeChange{"CompatWithAWindowManager", 60, true, {"screen"}, toggled},
        ModeChange{"ClassicWithAWindowManager", 15, true, {"screen"}, toggled},
        ModeChange{"ClassicWithoutAWindowManager", 15, false, {"screen"}, toggled},
        ModeChange{"CompatWithoutAWindowManager", 60, false, {"screen"},
                   "XMoveResizeWindow(0x200, 0, 0, 1024, 768)"},
        ModeChange{"ClassicOnXwayland", 15, true, {"XWAYLAND0"},
                   "XSendEvent(0x1, 0x180000, _NET_WM_STATE to 0x201: 2 "
                   "_NET_WM_STATE_FULLSCREEN, source 1)"}),
    [](const testing::TestParamInfo<ModeChange>& info) { return info.param.name; });

// The run's settings decide, not the declaration alone: a program built
// without vantrel_add_program sets the field in its ConfigureProgram, and
// one that declared it may turn it off for a run.
TEST(DeclaredSettings, ARunThatTurnsTheModeChangeOffKeepsTheMonitorsMode)
{
    fake::Script script;
    script.linkedPatch = 60;
    script.videoModeSet = true;
    script.ewmhWindowManager = true;
    script.outputNames = {"screen"};
    fake::Reset(script);
    const ChildResult run = RunInChild([] {
        settings.fullscreenChangesMode = false;
        ToggleFullscreen();
    });
    EXPECT_EQ(run.output, "");
    ASSERT_GE(run.calls.size(), 2u);
    EXPECT_EQ(run.calls[1], "XSendEvent(0x1, 0x180000, _NET_WM_STATE to 0x200: 2 "
                            "_NET_WM_STATE_FULLSCREEN, source 1)");
}

} // namespace
