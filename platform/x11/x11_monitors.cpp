#include "platform/x11/x11_monitors.h"
#include "platform/linux/linux.h"
#include "platform/x11/x11_window.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace vantrel {

namespace {

// XRRGetMonitors came with XRandR 1.5; an older server would answer it with
// an error that ends the program.
bool ServerNamesMonitors(Display* display)
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    return XRRQueryExtension(display, &event, &error) &&
           XRRQueryVersion(display, &major, &minor) && (major > 1 || minor >= 5);
}

int Overlap(int start, int length, int otherStart, int otherLength)
{
    return std::max(0, std::min(start + length, otherStart + otherLength) -
                           std::max(start, otherStart));
}

// The window's area on the screen.
MonitorArea WindowArea(Display* display, Window window, const XWindowAttributes& attributes)
{
    MonitorArea area;
    Window child = 0;
    if (XTranslateCoordinates(display, window, attributes.root, 0, 0, &area.x, &area.y,
                              &child)) {
        area.width = attributes.width;
        area.height = attributes.height;
    }
    return area;
}

bool Inside(const MonitorArea& area, const MonitorArea& monitor)
{
    return area.x >= monitor.x && area.y >= monitor.y &&
           area.x + area.width <= monitor.x + monitor.width &&
           area.y + area.height <= monitor.y + monitor.height;
}

} // namespace

int MonitorCount(Display* display)
{
    int count = 0;
    if (ServerNamesMonitors(display)) {
        XRRMonitorInfo* monitors = XRRGetMonitors(display, XDefaultRootWindow(display), True,
                                                  &count);
        if (monitors) {
            XRRFreeMonitors(monitors);
        }
    }
    return std::max(count, 0);
}

MonitorArea MonitorHoldingMostOf(Display* display, Window window,
                                 const XWindowAttributes& attributes)
{
    MonitorArea best = {0, 0, WidthOfScreen(attributes.screen), HeightOfScreen(attributes.screen),
                        0};
    int count = 0;
    XRRMonitorInfo* monitors =
        ServerNamesMonitors(display)
            ? XRRGetMonitors(display, XDefaultRootWindow(display), True, &count)
            : nullptr;
    const MonitorArea inside = WindowArea(display, window, attributes);
    int most = -1;
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& monitor = monitors[i];
        const int held = Overlap(inside.x, inside.width, monitor.x, monitor.width) *
                         Overlap(inside.y, inside.height, monitor.y, monitor.height);
        if (held > most) {
            most = held;
            best = {monitor.x, monitor.y, monitor.width, monitor.height, i};
        }
    }
    if (monitors) {
        XRRFreeMonitors(monitors);
    }
    return best;
}

// The compatibility library asks for its window centred on the screen,
// which two monitors side by side share: without a window manager, and
// under those that keep a program's own position (openbox), it opened on
// the seam. A window that lies on more than one monitor is centred on the
// one that holds most of it; one fitting none is left where it is.
void PlaceWindowOnOneMonitor()
{
    SdlX11Window x11;
    if (!GetSdlX11Window(x11) || !x11.window) {
        return;
    }
    Display* display = x11.display;
    const Window window = TopLevelWindow(x11);
    LockSdlX11(x11);
    XWindowAttributes attributes;
    if (MonitorCount(display) > 1 && XGetWindowAttributes(display, window, &attributes)) {
        const MonitorArea area = WindowArea(display, window, attributes);
        const MonitorArea monitor = MonitorHoldingMostOf(display, window, attributes);
        if (!Inside(area, monitor) && area.width <= monitor.width &&
            area.height <= monitor.height) {
            XMoveWindow(display, window, monitor.x + (monitor.width - area.width) / 2,
                        monitor.y + (monitor.height - area.height) / 2);
            XFlush(display);
        }
    }
    UnlockSdlX11(x11);
}

} // namespace vantrel
