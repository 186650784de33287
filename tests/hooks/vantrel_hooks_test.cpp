// vantrel's own hooks: an opaque black scene, activity flags set at start,
// and no answer to the mouse. A program grown from the skeleton replaces
// these hooks, and these tests with tests of its own.
#include <vantrel/vantrel.h>

#include "fake_platform/fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

TEST(Scene, PrepareGlSetsAnOpaqueBlackClearColour)
{
    fake::Reset();
    EXPECT_TRUE(PrepareGl());
    EXPECT_EQ(fake::Calls(), Calls{"glClearColor(0, 0, 0, 1)"});
}

TEST(Scene, DrawFrameClearsColourAndDepthWhateverTheSurface)
{
    for (SDL_Surface* surface : {fake::Surface(), static_cast<SDL_Surface*>(nullptr)}) {
        fake::Reset();
        DrawFrame(surface);
        EXPECT_EQ(fake::Calls(), Calls{"glClear(0x4100)"});
    }
}

TEST(Scene, ResizeViewportCoversTheNewSize)
{
    fake::Reset();
    ResizeViewport(800, 600);
    ResizeViewport(1, 1);
    EXPECT_EQ(fake::Calls(), (Calls{"glViewport(0, 0, 800, 600)", "glViewport(0, 0, 1, 1)"}));
}

TEST(AppHooks, StartAppMarksTheAppActiveWithBothFocuses)
{
    fake::Reset();
    appActive = mouseFocus = inputFocus = false;
    EXPECT_TRUE(StartApp());
    EXPECT_TRUE(appActive);
    EXPECT_TRUE(mouseFocus);
    EXPECT_TRUE(inputFocus);
    StopApp();
    EXPECT_TRUE(fake::Calls().empty());
}

TEST(MouseHooks, DoNothing)
{
    fake::Reset();
    OnMouseButton(1, SDL_PRESSED, 10, 20);
    OnMouseDrag(5, -5);
    OnMouseHover(-1, 1);
    EXPECT_TRUE(fake::Calls().empty());
}

} // namespace
