// The tinted program's own picture, end to end: teal, darker as the pointer
// moves left over it and brighter as it moves right; its window found by
// its process while its caption changes.
#include "on_desktop.h"
#include "picture_checks.h"

#include <X11/keysym.h>

namespace {

class Tinted : public OnDesktop {
protected:
    // The green and blue channels of the window's centre, equal for teal.
    int CentreLevel(Window window)
    {
        const Picture picture = Capture(desktop, window);
        if (picture.pixels.empty()) {
            return -1;
        }
        const Rgb centre = ToRgb(picture.At(picture.width / 2, picture.height / 2));
        return centre.red == 0 && centre.green == centre.blue ? centre.green : -1;
    }
};

TEST_F(Tinted, IsTealAndFollowsThePointerAcross)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    int level = -1;
    // Where the pointer stood when the window opened counts as motion on
    // the classic library: the first shade may be any.
    EXPECT_TRUE(WaitUntil([&] { return (level = CentreLevel(window)) >= 0; }, changeBound))
        << "the centre is not teal";

    // Across the window each way: whatever the shade was, it ends near
    // black going left and near full brightness going right.
    const Area area = ScreenArea(desktop, window);
    const int y = area.y + area.height / 2;
    for (int x = area.width - 10; x >= 10; x -= 20) {
        MovePointer(desktop, area.x + x, y);
    }
    Flush(desktop);
    EXPECT_TRUE(WaitUntil([&] { return (level = CentreLevel(window)) >= 0 && level < 40; },
                          changeBound)) << "the centre's level is " << level << " after going left";
    for (int x = 10; x <= area.width - 10; x += 20) {
        MovePointer(desktop, area.x + x, y);
    }
    Flush(desktop);
    EXPECT_TRUE(WaitUntil([&] { return (level = CentreLevel(window)) > 200; }, changeBound))
        << "the centre's level is " << level << " after going right";
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

TEST_F(Tinted, ItsWindowIsFoundWhileItsCaptionChanges)
{
    Launch();
    const Window window = AwaitWindow();
    ASSERT_TRUE(window);
    std::string shown;
    EXPECT_TRUE(WaitUntil([&] {
        shown = WindowName(desktop, window);
        return shown.rfind("Tinted: ", 0) == 0;
    }, changeBound)) << "the caption is \"" << shown << "\"";
    EXPECT_EQ(AwaitWindow(), window);
    Focus(window);
    PressKey(desktop, XK_Escape);
    ExpectQuitsCleanly();
}

} // namespace
