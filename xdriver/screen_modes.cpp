#include <X11/Xlib.h>

#include "screen_modes.h"

#include <X11/extensions/Xrandr.h>

#include <fstream>
#include <sys/stat.h>

namespace {

// Panel modes from 1920x1080 down, as VESA's and CEA's timings give them:
// the dummy driver offers those that fit the monitor's ranges.
const char* const modeLines =
    "    Modeline \"1920x1080\" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync\n"
    "    Modeline \"1280x720\" 74.25 1280 1390 1430 1650 720 725 730 750 +hsync +vsync\n"
    "    Modeline \"1024x768\" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync\n"
    "    Modeline \"800x600\" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync\n"
    "    Modeline \"640x480\" 25.18 640 656 752 800 480 490 492 525 -hsync -vsync\n";

void WriteConfig(const std::string& path, int width, int height)
{
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // No input devices of its own (the tests type through XTest), and no
    // virtual terminal switching: the server takes no console from anyone.
    std::ofstream(path)
        << "Section \"ServerFlags\"\n"
           "    Option \"AutoAddDevices\" \"false\"\n"
           "    Option \"AutoEnableDevices\" \"false\"\n"
           "    Option \"DontVTSwitch\" \"true\"\n"
           "EndSection\n"
           "Section \"Device\"\n    Identifier \"dummy\"\n    Driver \"dummy\"\n"
           "    VideoRam 262144\nEndSection\n"
           "Section \"Monitor\"\n    Identifier \"panel\"\n"
           "    HorizSync 5.0-1000.0\n    VertRefresh 5.0-200.0\n"
        << modeLines
        << "EndSection\n"
           "Section \"Screen\"\n    Identifier \"screen\"\n    Device \"dummy\"\n"
           "    Monitor \"panel\"\n    DefaultDepth 24\n"
           "    SubSection \"Display\"\n        Depth 24\n"
           "        Modes \"" << size << "\" \"1280x720\" \"1024x768\" \"800x600\" \"640x480\"\n"
           "        Virtual " << width << " " << height << "\n"
           "    EndSubSection\nEndSection\n";
}

} // namespace

std::vector<std::string> XorgWithModesCommand(const std::string& folder, int number, int width,
                                              int height)
{
    const std::string config = folder + "/xorg.conf";
    WriteConfig(config, width, height);
    // An empty folder of snippets, so that none of the system's add devices.
    const std::string snippets = folder + "/xorg.conf.d";
    mkdir(snippets.c_str(), 0700);
    // Run by root, Xorg opens a virtual terminal of its own (not the
    // driver's: -sharevts would take that one over); by anyone else, none.
    return {"Xorg", ":" + std::to_string(number), "-displayfd", "3", "-noreset",
            "-nolisten", "tcp", "-config", config, "-configdir", snippets,
            "-logfile", folder + "/xorg.log", "+extension", "RANDR"};
}

std::ostream& operator<<(std::ostream& out, const Monitor& monitor)
{
    return out << monitor.width << "x" << monitor.height << "+" << monitor.x << "+" << monitor.y;
}

namespace {

void SetMonitor(Display* x, const char* name, int left, int width, RROutput output)
{
    XRRMonitorInfo* monitor = XRRAllocateMonitor(x, output ? 1 : 0);
    const int height = DisplayHeight(x, DefaultScreen(x));
    monitor->name = XInternAtom(x, name, False);
    monitor->x = left;
    monitor->width = width;
    monitor->height = height;
    // 96 dots an inch.
    monitor->mwidth = width * 254 / 960;
    monitor->mheight = height * 254 / 960;
    if (output) {
        monitor->outputs[0] = output;
    }
    XRRSetMonitor(x, DefaultRootWindow(x), monitor);
    XRRFreeMonitors(monitor);
}

} // namespace

void SplitIntoTwoMonitors(Display* x)
{
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x, DefaultRootWindow(x));
    const RROutput first = resources && resources->noutput > 0 ? resources->outputs[0] : 0;
    if (resources) {
        XRRFreeScreenResources(resources);
    }
    const int half = DisplayWidth(x, DefaultScreen(x)) / 2;
    SetMonitor(x, "left", 0, half, first);
    SetMonitor(x, "right", half, half, 0);
    XSync(x, False);
}

std::vector<Monitor> ActiveModes(Display* x)
{
    std::vector<Monitor> modes;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(x, DefaultRootWindow(x));
    for (int i = 0; resources && i < resources->ncrtc; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(x, resources, resources->crtcs[i]);
        if (crtc && crtc->mode && crtc->noutput > 0) {
            modes.push_back({crtc->x, crtc->y, static_cast<int>(crtc->width),
                             static_cast<int>(crtc->height)});
        }
        if (crtc) {
            XRRFreeCrtcInfo(crtc);
        }
    }
    if (resources) {
        XRRFreeScreenResources(resources);
    }
    return modes;
}
