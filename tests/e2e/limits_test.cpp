// A program's size limits and shape as it changes them at run time, on X11
// with and without a window manager, and natively on Wayland, where the
// compositor knows of no shape.
#include "on_desktop.h"

#include <X11/keysym.h>

namespace {

TEST_F(OnDesktop, TheCallsChangeTheLimitsAtRunTime)
{
}

} // namespace
