/*
 * Clears the three focus flags, then checks that StartApp sets them all and that StopApp leaves no
 * platform call recorded.
 */
#include "shell/shell.h"

#include "fake_platform/fake_platform.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
