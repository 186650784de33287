// A Wayland compositor nested in a virtual X server, as a desktop's own
// would run: weston (its X11 backend, so that it has a seat), KDE's
// kwin_wayland or GNOME's mutter, each with Xwayland beside it and a
// session bus of the session's own. The compositor's output is a window of
// the X server, so that what a user sees there is read back and typed into
// with the X desktop's own means.
#pragma once

#include "desktop.h"
#include "process.h"

#include <string>
#include <vector>

enum class Compositor { weston, kwin, mutter };

// "weston", "kwin" or "mutter".
const char* CompositorName(Compositor compositor);

struct NestedSession {
    Compositor compositor = Compositor::weston;
    Desktop desktop;            // the X server the compositor is nested in, no window manager
    std::string runtimeFolder;  // XDG_RUNTIME_DIR
    std::string waylandDisplay; // the compositor's socket
    std::string xDisplay;       // its Xwayland's ":N"
    std::string xAuthority;     // the file Xwayland's clients need, where it asks for one
    std::string busAddress;     // the session bus
    Process compositorProcess;
    DisplaySocket xSocket;      // where the compositor listens for its Xwayland
    Window output = 0;          // the compositor's output window on the X server
    // The output's scale, as a HiDPI laptop's panel has it (weston takes
    // whole numbers only, kwin 1.5 too): set before the session starts. The
    // output is 1024x768 points at scale 1, 800x600 points otherwise.
    double scale = 1.0;
};

// Starts the X server, the session bus and the compositor, and waits until
// the compositor shows its output and Xwayland's display is known; throws
// when any of them does not come up in time.
void StartNestedSession(NestedSession& session, Compositor compositor);
// Waits until the session's Xwayland answers, which starts it where the
// compositor starts it for its first X client (weston); throws when it does
// not answer in time. On a loaded machine that start alone can take longer
// than a program waits for a silent display.
void StartXwayland(NestedSession& session);
// Ends the compositor, its Xwayland with it, the bus and the X server.
// False when something the compositor started had to be killed: it would
// have outlived the session.
bool StopNestedSession(NestedSession& session);

// Ends the compositor under its clients with `signal`, as a crash or a
// logout would.
void KillNestedCompositor(NestedSession& session, int signal);

// Starts a client of the session, with the session's runtime folder, bus
// and both displays named, and the given environment changes on top.
Process SpawnInNestedSession(NestedSession& session, const std::vector<std::string>& argv,
                             const std::vector<EnvChange>& env);

// What the compositor's output shows now.
Picture OutputPicture(NestedSession& session);

// The largest area of the output that shows `colour` alone, as a window
// drawn in one colour shows among the compositor's own pixels; width 0 when
// there is none of 64 pixels across.
Area AreaOfColour(const Picture& picture, unsigned long colour);

// Input through the X server, which the compositor takes for its seat's:
// a click at a point of the output, and a key pressed with modifiers held.
// Between clicks the pointer rests on the output's bottom right pixel,
// where the cursor the compositor draws hides nothing but that corner.
void ParkPointer(NestedSession& session);
void ClickOutput(NestedSession& session, int x, int y, unsigned button = 1);
void PressKeys(NestedSession& session, const std::vector<unsigned long>& keysyms);

// Sends the window of the X client `pid` on the session's Xwayland what
// the compositor's frame sends it when its close button is clicked; false
// if the client has no window there.
bool AskXClientToClose(NestedSession& session, pid_t pid);
// The size of the X client `pid`'s window on the session's Xwayland, and
// whether it is mapped; all zero while it has none there.
Geometry XClientWindowGeometry(NestedSession& session, pid_t pid);
