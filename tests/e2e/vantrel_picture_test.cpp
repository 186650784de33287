// What vantrel itself shows: opaque black, whatever the window's size.
#include "on_desktop.h"

#include <X11/keysym.h>

#include <string>
#include <utility>

namespace {

TEST_F(OnDesktop, ShowsOnlyBlackAtEverySize)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil([&] { return AllBlack(desktop, window); }, changeBound))
        << "some pixel of the window is not black";
    for (const auto& size : {std::make_pair(800, 600), std::make_pair(320, 200)}) {
        Resize(desktop, window, size.first, size.second);
        EXPECT_TRUE(WaitUntil([&] {
            const Geometry geometry = WindowGeometry(desktop, window);
            return geometry.width == size.first && geometry.height == size.second &&
                   AllBlack(desktop, window);
        }, changeBound)) << "the " << size.first << "x" << size.second
                         << " window is not all black";
    }
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

} // namespace
