// A ported program on HiDPI outputs, as a laptop's panel has them: sway at
// scales 2 and 1.5, weston at 2 (it takes whole scales only). The
// viewport, the video surface and the mouse are all in one unit, the
// drawable's pixels: natively the output's own, through Xwayland the X
// window's, which the compositor scales up.
#include "on_nested.h"
#include "on_wayland.h"

#include <X11/keysym.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Size {
    int width = 0, height = 0;
};

bool operator==(const Size& a, const Size& b)
{
    return a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const Size& size)
{
    return out << size.width << "x" << size.height;
}

std::vector<std::string> Lines(const Process& program)
{
    std::vector<std::string> lines;
    std::istringstream output(ReadFile(program.outputPath));
    for (std::string line; std::getline(output, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Every viewport the program was given, each with the video surface's size
// as ResizeViewport saw it; a surface of another size is reported as none.
std::vector<Size> Viewports(const Process& program)
{
    std::vector<Size> viewports;
    for (const std::string& line : Lines(program)) {
        Size viewport, screen, video;
        if (sscanf(line.c_str(), "viewport %dx%d, screen %dx%d, video surface %dx%d",
                   &viewport.width, &viewport.height, &screen.width, &screen.height,
                   &video.width, &video.height) == 6) {
            viewports.push_back(viewport == screen && viewport == video ? viewport : Size());
        }
    }
    return viewports;
}

Size Scaled(int width, int height, double scale)
{
    return {static_cast<int>(std::lround(width * scale)),
            static_cast<int>(std::lround(height * scale))};
}

// Waits until the program's last viewport, and its video surface, is `size`;
// then every one since the first (the declared size, before the window
// showed) must have been one of `sizes`: a size in points in between would
// have been drawn at the wrong scale for a frame.
testing::AssertionResult ViewportSettlesAt(const Process& program, const Size& size,
                                           const std::vector<Size>& sizes)
{
    std::vector<Size> seen;
    WaitUntil([&] {
        seen = Viewports(program);
        return !seen.empty() && seen.back() == size;
    }, changeBound);
    std::ostringstream all;
    bool known = !seen.empty() && seen.back() == size;
    for (size_t i = 0; i < seen.size(); ++i) {
        all << " " << seen[i];
        bool listed = i == 0;
        for (const Size& each : sizes) {
            listed = listed || seen[i] == each;
        }
        known = known && listed;
    }
    if (known) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "waited for " << size << "; viewports given:"
                                       << all.str();
}

// On sway: windowed, fullscreen, and resized by the compositor.
class PortedOnScaledSway : public InWaylandSession,
                           public testing::WithParamInterface<ScaledRoute> {
protected:
    void SetUp() override { Begin(GetParam().route, GetParam().scale, "1920x1200"); }

    // In the drawable's pixels: natively the output's, through Xwayland the
    // X window's, which sway scales up.
    Size InPixels(int width, int height) const
    {
        return Scaled(width, height, GetParam().route.native ? GetParam().scale : 1.0);
    }
};

TEST_P(PortedOnScaledSway, TheViewportAndVideoSurfaceAreTheDrawablesPixels)
{
    Launch();
    ASSERT_TRUE(AwaitWindow().found);
    const WaylandWindow output = OutputArea(session);
    const Size windowed = InPixels(640, 480);
    const Size fullscreen = InPixels(output.width, output.height);
    const Size resized = InPixels(800, 600);
    const std::vector<Size> sizes = {windowed, fullscreen, resized};
    EXPECT_TRUE(ViewportSettlesAt(program, windowed, sizes)) << "windowed";
    TypeKey(session, "F1");
    EXPECT_TRUE(ViewportSettlesAt(program, fullscreen, sizes)) << "fullscreen";
    TypeKey(session, "F1");
    EXPECT_TRUE(ViewportSettlesAt(program, windowed, sizes)) << "back from fullscreen";
    // sway puts back the window's floating size once its own change is
    // done, which can be after the program has been told: a resize asked
    // before then is undone.
    const auto window = [&] { return FindWaylandWindow(session, caption); };
    ASSERT_TRUE(WaitUntil([&] { return !window().fullscreen && window().width == 640; },
                          changeBound));
    ASSERT_TRUE(SwayCommand(session, "[title=\"^Vantrel ported$\"] resize set 800 600"));
    EXPECT_TRUE(WaitUntil([&] { return window().width == 800; }, changeBound))
        << "sway did not resize the window";
    EXPECT_TRUE(ViewportSettlesAt(program, resized, sizes)) << "resized";
    QuitWithEscape();
}

INSTANTIATE_TEST_SUITE_P(HiDpi, PortedOnScaledSway, testing::ValuesIn(hidpiRoutes),
                         ScaledRouteName);

// On weston, where the pointer is the X server's that weston is nested in.
class PortedOnScaledWeston : public OnNestedCompositor {
protected:
    // How many of the output's pixels a pixel of the drawable takes.
    double Upscaled() const { return GetParam().native ? 1.0 : GetParam().scale; }

    // The program's black window on the output, once it is drawn; an X
    // window scaled up with a blur shows a pixel less at each side.
    bool AwaitWindow(Area& window)
    {
        return WaitUntil([&] {
            window = AreaOfColour(OutputPicture(session), 0x000000);
            return std::abs(window.width - std::lround(640 * GetParam().scale)) <= 2;
        }, windowBound);
    }

    // The last line the program reported that matches `format`'s two numbers.
    bool LastAt(const char* format, int& x, int& y)
    {
        bool found = false;
        for (const std::string& line : Lines(program)) {
            int a = 0, b = 0;
            if (sscanf(line.c_str(), format, &a, &b) == 2) {
                x = a;
                y = b;
                found = true;
            }
        }
        return found;
    }
};

// A program that draws at the mouse's position with glOrtho(0, w, 0, h) of
// its viewport must draw under the pointer.
TEST_P(PortedOnScaledWeston, TheMouseIsInTheViewportsUnits)
{
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window)) << "no black window on the output";
    const Size windowed = Scaled(640, 480, GetParam().scale / Upscaled());
    EXPECT_TRUE(ViewportSettlesAt(program, windowed, {windowed}));
    // 300 and 200 of the output's pixels into the window; again where the
    // first click only gave the window the focus.
    const long expectedX = std::lround(300 / Upscaled());
    const long expectedY = std::lround(200 / Upscaled());
    int x = -1, y = -1, bx = -1, by = -1;
    EXPECT_TRUE(WaitUntil([&] {
        ClickOutput(session, window.x + 300, window.y + 200);
        return WaitUntil([&] { return LastAt("button 1 down at %d,%d", bx, by); },
                         Milliseconds(1000)) &&
               std::abs(bx - expectedX) <= 1 && std::abs(by - expectedY) <= 1;
    }, changeBound)) << "the button went down at " << bx << "," << by << ", not at "
                     << expectedX << "," << expectedY;
    // The motion to the click, before the pointer was parked again.
    std::vector<std::string> lines = Lines(program);
    for (const std::string& line : lines) {
        if (line.rfind("button 1 down", 0) == 0) {
            break;
        }
        sscanf(line.c_str(), "motion to %d,%d", &x, &y);
    }
    EXPECT_LE(std::abs(x - expectedX), 1) << "motion to " << x << "," << y;
    EXPECT_LE(std::abs(y - expectedY), 1) << "motion to " << x << "," << y;
    QuitWithEscape(window);
}

TEST_P(PortedOnScaledWeston, FullscreenTheViewportIsTheOutputsPixels)
{
    Launch();
    Area window;
    ASSERT_TRUE(AwaitWindow(window)) << "no black window on the output";
    const Picture output = OutputPicture(session);
    const Size windowed = Scaled(640, 480, GetParam().scale / Upscaled());
    const Size fullscreen = Scaled(output.width, output.height, 1 / Upscaled());
    PressInWindow(window, {XK_F1});
    EXPECT_TRUE(ViewportSettlesAt(program, fullscreen, {windowed, fullscreen}));
    PressInWindow(Area(), {XK_F1});
    EXPECT_TRUE(ViewportSettlesAt(program, windowed, {windowed, fullscreen}));
    QuitWithEscape(window);
}

// kwin shows a black background, on which the program's black window
// cannot be found.
INSTANTIATE_TEST_SUITE_P(HiDpi, PortedOnScaledWeston,
                         testing::Values(hidpiSettings[0], hidpiSettings[1]), SettingName);

} // namespace
