// The kit's wait for a program's window: a window that the program shows
// and then ends without setting up is no window at all.
#include "on_desktop.h"

namespace {

TEST_F(OnDesktop, AwaitWindowGivesNoWindowOfAProgramThatEndedOnTheWay)
{
    LaunchPreloading("libends_before_caption.so");
    EXPECT_EQ(AwaitWindow(), 0u);
    ASSERT_TRUE(WaitForExit(program, exitBound));
    EXPECT_EQ(program.status, 1);
}

} // namespace
