// The window's size limits and shape: the size nearest one asked that they
// allow, the calls that refuse limits no size meets, and what the desktop
// tells the window manager of them and when (WM_NORMAL_HINTS, written anew
// after every mode of the classic library and without the limits while
// fullscreen), and how it keeps them where no window manager runs.
#include "platform/linux/linux.h"
#include "core/display.h"
#include "core/platform.h"

#include "fake_platform/fake_platform.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vantrel;

namespace {

using Calls = std::vector<std::string>;

struct Limits {
    int minWidth, minHeight, maxWidth, maxHeight, aspectWidth, aspectHeight;
};

void SetLimits(const Limits& l)
{
    settings.minWidth = l.minWidth;
    settings.minHeight = l.minHeight;
    settings.maxWidth = l.maxWidth;
    settings.maxHeight = l.maxHeight;
    settings.aspectWidth = l.aspectWidth;
    settings.aspectHeight = l.aspectHeight;
}

Limits LimitsNow()
{
    return {settings.minWidth,  settings.minHeight,   settings.maxWidth,
            settings.maxHeight, settings.aspectWidth, settings.aspectHeight};
}

const Limits none = {0, 0, 0, 0, 0, 0};

// The settings' limits as each test leaves them: none, as declared.
class WithLimits : public testing::Test {
protected:
    void TearDown() override { SetLimits(none); }
};

struct Nearest {
    const char* name;
    Limits limits;
    int width, height;   // asked
    int nearWidth, nearHeight;
};

void PrintTo(const Nearest& n, std::ostream* out)
{
    *out << n.name;
}

class NearestSizeTest : public testing::TestWithParam<Nearest> {
protected:
    void TearDown() override { SetLimits(none); }
};

TEST_P(NearestSizeTest, IsWithinTheLimitsAndAtTheShape)
{
    const Nearest& n = GetParam();
    SetLimits(n.limits);
    int width = n.width;
    int height = n.height;
    LimitWindowSize(width, height);
    EXPECT_EQ(width, n.nearWidth);
    EXPECT_EQ(height, n.nearHeight);
}

INSTANTIATE_TEST_SUITE_P(
    WindowLimits, NearestSizeTest,
    testing::Values(
        // A window 0 high stays so where nothing limits it.
        Nearest{"None", none, 50, 0, 50, 0},
        Nearest{"UnderTheMinimum", {400, 300, 0, 0, 0, 0}, 40, 30, 400, 300},
        Nearest{"OverTheMaximumOnOneSide", {0, 0, 800, 600, 0, 0}, 4000, 30, 800, 30},
        Nearest{"AMaximumWidthAlone", {0, 0, 800, 0, 0, 0}, 1000, 2000, 800, 2000},
        // The largest of the shape inside the size asked.
        Nearest{"TooWide", {0, 0, 0, 0, 4, 3}, 1000, 500, 666, 500},
        Nearest{"TooTall", {0, 0, 0, 0, 4, 3}, 400, 1000, 400, 300},
        Nearest{"SquareInside", {0, 0, 0, 0, 1, 1}, 640, 480, 480, 480},
        // Where that is under the minimum, the smallest the limits allow.
        Nearest{"ShapedUnderTheMinimum", {400, 300, 1200, 900, 4, 3}, 320, 200, 400, 300},
        Nearest{"ShapedOverTheMaximum", {400, 300, 1200, 900, 4, 3}, 4000, 3000, 1200, 900},
        // A maximum height that leaves the shape fewer widths than the
        // width's own maximum.
        Nearest{"ShapeNarrowedByTheMaximumHeight", {0, 0, 1000, 200, 1, 1}, 800, 600, 200, 200}),
    [](const testing::TestParamInfo<Nearest>& info) { return info.param.name; });

// Limits no size meets are refused with a reason, before the window opens
// too (the platform then hears nothing), and the limits stay as they were.
struct Refusal {
    const char* name;
    Limits asked;
    const char* why;
};

void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.name;
}

class RefusalTest : public testing::TestWithParam<Refusal> {
protected:
    // Before the window opens.
    void SetUp() override { screen = nullptr; }
    void TearDown() override { SetLimits(none); }
};

TEST_P(RefusalTest, LeavesTheLimitsAsTheyWere)
{
    const Refusal& r = GetParam();
    const Limits before = {100, 100, 0, 0, 2, 1};
    SetLimits(before);
    fake::Reset();
    const bool taken =
        SetWindowSizeLimits(r.asked.minWidth, r.asked.minHeight, r.asked.maxWidth,
                            r.asked.maxHeight) &&
        SetWindowAspectRatio(r.asked.aspectWidth, r.asked.aspectHeight);
    EXPECT_FALSE(taken);
    EXPECT_STREQ(SDL_GetError(), r.why);
    // The first call may have been taken where only the second is refused.
    const Limits now = LimitsNow();
    EXPECT_EQ(now.aspectWidth, before.aspectWidth);
    EXPECT_EQ(now.aspectHeight, before.aspectHeight);
    EXPECT_TRUE(std::none_of(fake::Calls().begin(), fake::Calls().end(), [](const auto& call) {
        return call.rfind("X", 0) == 0;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    WindowLimits, RefusalTest,
    testing::Values(
        Refusal{"MinimumOverMaximum", {500, 0, 400, 0, 2, 1},
                "the window's minimum size is over its maximum"},
        Refusal{"Negative", {-1, 0, 0, 0, 2, 1}, "a size limit is negative"},
        Refusal{"AspectOfOneSide", {0, 0, 0, 0, 1, 0},
                "an aspect ratio is two whole numbers over 0, or 0:0 for any shape"},
        Refusal{"NegativeAspect", {0, 0, 0, 0, -4, 3},
                "an aspect ratio is two whole numbers over 0, or 0:0 for any shape"},
        // 2:1 at least 100 high is at least 200 wide.
        Refusal{"NoSizeAtTheShape", {0, 100, 150, 0, 2, 1},
                "no size within the window's limits has its aspect ratio"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST_F(WithLimits, AFirstSizeOutsideThemOpensTheWindowWithinThem)
{
    SetLimits({0, 0, 0, 0, 1, 1});
    fake::Reset();
    const ChildResult run = RunInChild([] { OpenVideoSurface(); });
    EXPECT_NE(std::find(run.calls.begin(), run.calls.end(), "SDL_SetVideoMode(480, 480, 32, 0x13)"),
              run.calls.end());
}

// Set so by ConfigureProgram, say: the window cannot open.
TEST_F(WithLimits, LimitsNoSizeMeetsEndTheStartWithTheLine)
{
    SetLimits({500, 0, 400, 0, 0, 0});
    fake::Reset();
    const ChildResult run = RunInChild([] { OpenVideoSurface(); });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output,
              "Unable to open screen surface: the window's minimum size is over its maximum\n");
    EXPECT_EQ(std::count_if(run.calls.begin(), run.calls.end(), [](const auto& call) {
                  return call.rfind("SDL_SetVideoMode", 0) == 0;
              }), 0);
}

// What the desktop tells the window manager, and asks of the window.
Calls HintsAndResizes(const Calls& calls)
{
    Calls told;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(told), [](const auto& call) {
        return call.rfind("XSetWMNormalHints", 0) == 0 || call.rfind("XResizeWindow", 0) == 0 ||
               call.rfind("XSendEvent", 0) == 0 || call.rfind("SDL_SetVideoMode", 0) == 0;
    });
    return told;
}

// A window open on X11, of `width` x `height` (the fake's 640x480 unless told).
fake::Script Desktop(Uint8 linkedPatch, bool windowManager, unsigned width = 640,
                     unsigned height = 480)
{
    fake::Script script;
    script.linkedPatch = linkedPatch;
    script.videoModeSet = true;
    script.ewmhWindowManager = windowManager;
    script.windowWidth = width;
    script.windowHeight = height;
    return script;
}

const char* const fourToThree = "min 400x300, max 1200x900, aspect 4:3 to 4:3";
const char* const toggled =
    "XSendEvent(0x1, 0x180000, _NET_WM_STATE to 0x201: 2 _NET_WM_STATE_FULLSCREEN, source 1)";

TEST_F(WithLimits, HintsHaveThemAfterEveryModeAndNotWhileFullscreen)
{
    fake::Reset(Desktop(15, true, 800, 600));
    const ChildResult run = RunInChild([] {
        screen = fake::Surface();
        SetWindowSizeLimits(400, 300, 1200, 900);
        SetWindowAspectRatio(4, 3);
        FollowWindowSize(800, 600);
        ToggleFullscreen();
        ToggleFullscreen();
    });
    const std::string hints = std::string("XSetWMNormalHints(0x201, ") + fourToThree + ")";
    EXPECT_EQ(HintsAndResizes(run.calls),
              Calls({"XSetWMNormalHints(0x201, min 400x300, max 1200x900)", hints,
                     // Asked first, so that mutter has it for the size last
                     // asked while the library's mode leaves the limits out.
                     "XResizeWindow(0x201, 800, 600)", "SDL_SetVideoMode(800, 600, 32, 0x13)", hints,
                     // Out before the window manager is asked, in as it gives
                     // the window back.
                     "XSetWMNormalHints(0x201)", toggled, "XSetWMNormalHints(0x201)",
                     "XSetWMNormalHints(0x201)", toggled, hints}));
}

// The fake's window is 640x480: outside 1:1, and outside a maximum of 500
// wide.
TEST_F(WithLimits, AWindowOutsideNewLimitsIsResizedIntoThem)
{
    fake::Reset(Desktop(60, true));
    const ChildResult run = RunInChild([] {
        screen = fake::Surface();
        SetWindowAspectRatio(1, 1);
        SetWindowSizeLimits(0, 0, 400, 0);
    });
    EXPECT_EQ(HintsAndResizes(run.calls),
              Calls({"XSetWMNormalHints(0x200, aspect 1:1 to 1:1)", "XResizeWindow(0x200, 480, 480)",
                     "XSetWMNormalHints(0x200, max 400x32767, aspect 1:1 to 1:1)",
                     "XResizeWindow(0x200, 400, 400)"}));
}

// Without a window manager a resize out of the limits is answered with
// one back into them, and not followed; one within them is.
TEST_F(WithLimits, WithoutAWindowManagerTheSkeletonPutsTheWindowBack)
{
    fake::Reset(Desktop(60, false, 40, 30));
    const ChildResult run = RunInChild([] {
        SetLimits({400, 300, 0, 0, 0, 0});
        FollowWindowSize(40, 30);
    });
    const Calls resized = HintsAndResizes(run.calls);
    EXPECT_EQ(resized, Calls({"XResizeWindow(0x200, 400, 300)"}));
    EXPECT_EQ(std::find(run.calls.begin(), run.calls.end(), "ResizeViewport(40, 30)"),
              run.calls.end());
}

} // namespace
