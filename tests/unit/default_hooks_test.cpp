// The hooks a program may leave out: a start that succeeds, and nothing
// else done, whatever they are handed.
#include "core/platform.h"

#include "fake_platform/fake_platform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DefaultHooks, StartSucceedsAndTheRestCallNothing)
{
    fake::Reset();
    appActive = mouseFocus = inputFocus = true;
    EXPECT_TRUE(StartApp());
    StopApp();
    EXPECT_TRUE(appActive && mouseFocus && inputFocus);
    EXPECT_EQ(fake::Calls(), std::vector<std::string>{});
}

} // namespace
