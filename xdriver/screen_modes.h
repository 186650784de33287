// An X server whose monitor has a list of video modes, as a laptop's panel
// has (Xvfb's screen has one mode, so that a program switching modes goes
// unseen there), and what the monitors show.
#pragma once

#include <ostream>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

// The command that starts Xorg with the dummy driver on display `number`,
// writing the server's ready display number on descriptor 3: a monitor of
// `width`x`height` at first, with the usual smaller modes besides. Its
// configuration and log go into `folder`.
std::vector<std::string> XorgWithModesCommand(const std::string& folder, int number, int width,
                                              int height);

// What a monitor shows: where its picture lies on the screen, and the size
// of its video mode, as XRandR reports them.
struct Monitor {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Monitor& other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

std::ostream& operator<<(std::ostream& out, const Monitor& monitor);

// Makes the screen two monitors side by side, each half as wide, as
// `xrandr --setmonitor` does: the left one on the screen's first output (in
// place of the monitor it made), the right one on none.
void SplitIntoTwoMonitors(Display* x);

// The CRTCs that drive an output, each at its mode: a mode switch shows
// here even where the screen keeps its size (the classic library's XVidMode).
std::vector<Monitor> ActiveModes(Display* x);
