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
    // Where the drawable does not reach, the window's own background would
    // show: black on black would hide a drawable that kept its first size.
    SetBackgroundColour(desktop, window, undrawn);
    for (const auto& size : {std::make_pair(800, 600), std::make_pair(320, 200)}) {
        Resize(desktop, window, size.first, size.second);
        EXPECT_TRUE(WaitUntil([&] {
            return FollowedTo(window, size.first, size.second) && AllBlack(desktop, window);
        }, changeBound)) << "the " << size.first << "x" << size.second
                         << " window is not all black, or its drawable is another size";
    }
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

} // namespace
