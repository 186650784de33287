// A program that declared its own window: the size, depth, stencil and
// alpha buffers, multisampling, swap interval, no stereo and no frame it
// asked for are what the skeleton asks SDL for.
#include "display/display.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// As vantrel_add_program generates them for
//   WIDTH 720 HEIGHT 400 DEPTH_BITS 24 STENCIL_BITS 8 ALPHA_BITS 8 SAMPLES 4
//   SWAP_INTERVAL 1 STEREO OFF BORDERLESS
// over the library's own defaults.
namespace vantrel {

extern const VantrelSettings declaredSettings = {
    "Declared", 720, 400, 24, 8, 8, 4, 1, false, false, true, false, false, false, false,
};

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

} // namespace
