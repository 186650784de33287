// A headless Wayland desktop for one test: sway on its headless backend
// with Xwayland beside it, run as an unprivileged user (sway refuses root)
// with a runtime folder of its own; and what a user does and sees there,
// through sway's IPC (swaymsg), a virtual keyboard (wtype) and screen
// capture (grim).
#pragma once

#include "desktop.h"
#include "process.h"

#include <string>
#include <vector>

struct WaylandSession {
    std::string folder;         // the test's scratch folder
    std::string runtimeFolder;  // XDG_RUNTIME_DIR, the session user's own
    std::string waylandDisplay; // the compositor's socket, e.g. "wayland-1"
    std::string xDisplay;       // Xwayland's ":N"
    std::string ipcSocket;      // sway's IPC socket
    std::string busAddress;     // the session bus of the session's own
    Process compositor;
    DisplaySocket xSocket;      // where sway listens for its Xwayland
    Process sessionBus;
    Process keyboard;           // the seat's keyboard, there all along
    // The output's size in pixels and its scale, as a HiDPI laptop's panel
    // has them (2, or 1.5): set before the session starts.
    std::string outputSize = "1280x720";
    double scale = 1.0;
};

// Starts sway and waits until it answers on its IPC socket and Xwayland's
// display is known, with a keyboard on its seat; throws when it does not
// come up in time.
void StartWaylandSession(WaylandSession& session);
void StopWaylandSession(WaylandSession& session);

// Ends the compositor under its clients with `signal`, as a crash or a
// logout would.
void KillCompositor(WaylandSession& session, int signal);

// Starts a client of the session as the session's user, with the session's
// runtime folder and the given environment changes on top.
Process SpawnInSession(WaylandSession& session, const std::vector<std::string>& argv,
                       const std::vector<EnvChange>& env);

// A top-level window as sway lays it out, in output coordinates.
struct WaylandWindow {
    bool found = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
};
WaylandWindow FindWaylandWindow(WaylandSession& session, const std::string& title);

// The size of the session's one output.
WaylandWindow OutputArea(WaylandSession& session);

// Runs a sway command (e.g. "[title=...] kill"); true when sway carried it out.
bool SwayCommand(WaylandSession& session, const std::string& command);

// What the compositor shows of the area, in the output's own pixels (at its
// scale); empty when it cannot be read.
Picture CaptureArea(WaylandSession& session, const WaylandWindow& area);

// True when every pixel of the area, as the compositor shows it, is black.
bool AreaAllBlack(WaylandSession& session, const WaylandWindow& area);

// Presses a key (an XKB key name such as "Escape" or "F1") on a virtual
// keyboard and releases it `hold` later, as a hand does.
void TypeKey(WaylandSession& session, const std::string& key,
             Milliseconds hold = Milliseconds(150));
