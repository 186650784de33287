// The monitors of an X screen, as XRandR 1.5 names them: two side by side
// make one screen, and fullscreen is meant for one of them.
#pragma once

#include <X11/Xlib.h>

namespace vantrel {

struct MonitorArea {
    int x = 0, y = 0, width = 0, height = 0;
    int index = 0; // among the server's monitors, as _NET_WM_FULLSCREEN_MONITORS counts
};

// How many monitors the server names; 0 where it names none (XRandR before
// 1.5).
int MonitorCount(Display* display);

// The monitor that holds the most of `window`, whose attributes are given
// (the first one where it lies on none); the whole screen, index 0, where
// the server names no monitors.
MonitorArea MonitorHoldingMostOf(Display* display, Window window,
                                 const XWindowAttributes& attributes);

} // namespace vantrel
