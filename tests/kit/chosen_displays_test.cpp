// The kit's DISPLAYS option reaches the checks: the desktop a test starts
// takes a display of the range declared, or of VANTREL_TEST_DISPLAYS where
// whoever runs the tests chose another.
#include "on_desktop.h"

#include <cstdlib>

namespace {

TEST_F(OnDesktop, TakesADisplayOfTheDeclaredRange)
{
    EXPECT_EQ(defaultDisplays.first, 900);
    EXPECT_EQ(defaultDisplays.last, 999);
    const DisplayRange range = DesktopDisplays();
    if (!getenv("VANTREL_TEST_DISPLAYS")) {
        EXPECT_EQ(range.first, defaultDisplays.first);
        EXPECT_EQ(range.last, defaultDisplays.last);
    }
    const int number = std::atoi(desktop.display.c_str() + 1);
    EXPECT_GE(number, range.first) << desktop.display;
    EXPECT_LE(number, range.last) << desktop.display;
}

} // namespace
