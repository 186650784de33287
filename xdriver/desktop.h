// A virtual desktop for one test or benchmark: an Xvfb server on a free display with a
// real EWMH window manager (openbox, or GNOME's mutter) on it, and the Xlib
// requests a user's desktop would make of a window: activate, close,
// iconify, resize, type.
#pragma once

#include "process.h"

#include <string>
#include <vector>

// Xlib's own types, without its header: its macros (None, Bool, Status)
// would clash with the test framework's names.
typedef struct _XDisplay Display;
using Window = unsigned long;

// WM_STATE values.
const long normalState = 1;
const long iconicState = 3;

// The socket an X server listens on for display ":N", as it was once the
// server was up: so that what is left there after it ended can be told
// from another server's. A lock file (/tmp/.XN-lock) names the server's
// process, where it writes one: Xvfb started with -displayfd writes none.
struct DisplaySocket {
    std::string display;
    pid_t owner = -1;
    // Its file: a new socket at the same path may have the inode of the
    // last one, never its time of change too.
    unsigned long device = 0, inode = 0; // 0 while unknown
    long changed = 0, changedNanoseconds = 0;
};
// The socket now at display `display`'s path, which `owner` made.
DisplaySocket RecordDisplaySocket(const std::string& display, pid_t owner);

struct Desktop {
    std::string folder;  // the test's scratch folder
    std::string display; // ":N"
    Process server;
    DisplaySocket serverSocket;
    Process sessionBus; // a D-Bus session bus: mutter's, or one asked for
    Process windowManager;
    Display* x = nullptr; // the driver's own connection
    int width = 0, height = 0;
    // What the bare desktop shows: desktopColour, or the background a
    // compositing window manager paints over it.
    unsigned long background = 0;
};

// The window managers a desktop can run. mutter composites, and keeps
// minimised windows mapped; it runs on a session bus the desktop starts
// for it.
enum class WindowManagerProgram { openbox, mutter };

// The X servers a desktop can run: Xvfb, whose screen has one video mode,
// or Xorg with the dummy driver, whose monitor has a list of them as a
// laptop's panel has (xdriver/screen_modes.h).
enum class XServerProgram { xvfb, xorgWithModes };

struct DesktopOptions {
    XServerProgram server = XServerProgram::xvfb;
    std::vector<std::string> serverArguments; // e.g. {"-extension", "GLX"}
    std::string screen = "1024x768x24";       // WxHxD; Xorg's depth is 24
    bool windowManager = true;
    WindowManagerProgram program = WindowManagerProgram::openbox;
};

// "openbox" or "mutter", and back; false for a name it does not know.
const char* WindowManagerName(WindowManagerProgram program);
bool WindowManagerNamed(const std::string& name, WindowManagerProgram& program);

// The X displays the desktops' servers take, :first to :last. The low
// numbers are left alone: Xwayland under wlroots looks only at :0 to :32.
struct DisplayRange {
    int first = 200;
    int last = 999;
};
// "300-399", or "300" for one display; false for anything else.
bool ParseDisplayRange(const std::string& text, DisplayRange& range);
// The range a test binary was given (the test kit's DISPLAYS); :200 to
// :999 unless set.
extern DisplayRange defaultDisplays;
// The range the desktops take: VANTREL_TEST_DISPLAYS where it is set, so
// that whoever runs the tests on a shared machine has the last word, and
// defaultDisplays otherwise. Throws when the variable says no range.
DisplayRange DesktopDisplays();

// Starts the server and the window manager and connects to them; throws
// when either does not come up in time.
void StartDesktop(Desktop& desktop, const DesktopOptions& options = DesktopOptions());
void StopDesktop(Desktop& desktop);

// Starts a session bus of the desktop's own (desktop.sessionBus), which ends
// with the desktop; returns its address.
std::string StartSessionBus(Desktop& desktop);
// Starts a D-Bus session bus as `bus`, its command after `wrapper` (which
// may run it as another user), and returns its address; throws when it
// does not come up. It listens at `listen` (a D-Bus address) where given,
// instead of where the session bus configuration says.
std::string StartBus(Process& bus, const std::vector<std::string>& wrapper,
                     const std::string& runtimeFolder, const std::string& folder,
                     const std::string& listen = "");

// Kills the X server under its clients, as a crash would. The driver lets go
// of its own connection first, since Xlib would end the driver too.
// StopDesktop then removes the socket and lock file it leaves.
void KillServer(Desktop& desktop);

// The socket and lock file of X display `display` (":N"), which an X
// server, or a compositor that listens for its Xwayland, removes as it
// ends, unless it is killed.
std::string DisplaySocketPath(const std::string& display);
std::string DisplayLockPath(const std::string& display);
// True while a lock names a running process or a server listens on the
// display's socket: a display another server holds. A socket file alone,
// which a killed server leaves, is no server's. It connects to see, which
// makes a compositor that starts its Xwayland on demand start it: not for
// displays of other people's sessions.
bool DisplayInUse(const std::string& display);
// True once the X server on `display` answers a new connection within
// `bound`. Where a compositor starts its Xwayland on demand, this starts it.
bool XServerAnswers(const std::string& display, Milliseconds bound);
// Removes what the socket's owner, a child of the driver that has ended,
// left behind: the socket, while it is the one recorded and nobody listens
// there, and a lock file that names the owner. Whatever another server
// holds stays: nothing is removed while a lock names another process.
void RemoveLeftovers(const DisplaySocket& socket);

Window ScreenWindow(Desktop& desktop);

// The client window whose WM_NAME is `name`, or 0.
Window FindWindowNamed(Desktop& desktop, const std::string& name);

// The window that the process `pid` made and named itself in _NET_WM_PID,
// as both SDL 1.2 libraries do on the window that carries the caption: a
// viewable one where it has several. 0 if none. Found whatever its caption,
// which a program may change as it runs.
Window FindWindowOfProcess(Desktop& desktop, pid_t pid);

// The window's WM_NAME; empty when it has none.
std::string WindowName(Desktop& desktop, Window window);
// The window's name as the window manager reads it, _NET_WM_NAME; both
// SDL 1.2 libraries set it after WM_NAME, last of what the caption sets.
std::string WindowUtf8Name(Desktop& desktop, Window window);

struct Geometry {
    int width = 0, height = 0;
    bool viewable = false;
};
Geometry WindowGeometry(Desktop& desktop, Window window);

// What a window's area shows, read back from the screen: 0xRRGGBB pixels,
// row by row from the top left; empty while the window is not viewable.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned long> pixels;
    unsigned long At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Picture Capture(Desktop& desktop, Window window);

// True when every pixel of the window's area reads back black.
bool AllBlack(Desktop& desktop, Window window);

// The colour StartDesktop gives the bare screen: one a program is unlikely
// to draw exactly (as undrawn in the fixture), so that any of it seen is
// the desktop showing.
const unsigned long desktopColour = 0xd2148c;
// True when some of the bare desktop shows on the screen.
bool ShowsDesktop(Desktop& desktop);

// The window manager's requests, as a pager or taskbar sends them.
void Activate(Desktop& desktop, Window window);
Window ActiveWindow(Desktop& desktop);
void Close(Desktop& desktop, Window window);
// What a window manager's close button sends the client: WM_DELETE_WINDOW,
// straight to the window.
void AskToClose(Desktop& desktop, Window window);
void Iconify(Desktop& desktop, Window window);
void Resize(Desktop& desktop, Window window, int width, int height);
void Move(Desktop& desktop, Window window, int x, int y);

// Requests any client can make of another's window, as a buggy or hostile
// client, or a dying compositor's, would.
void SetBackgroundColour(Desktop& desktop, Window window, unsigned long pixel);
void DestroyWindow(Desktop& desktop, Window window);
// A client message straight to the window, as a drag source sends Xdnd's:
// format 32, the first four of its five values given.
void SendClientMessage(Desktop& desktop, Window window, const char* message, long a, long b,
                       long c, long d);
// A window the driver made and destroyed: what a client that has exited
// leaves behind in the messages it sent.
Window GoneWindow(Desktop& desktop);
// Gives the window keyboard focus directly, as there is no window manager
// to ask.
void GiveInputFocus(Desktop& desktop, Window window);

// True while the keyboard focus is in the window or in a child of it.
bool HoldsInputFocus(Desktop& desktop, Window window);

// True while another client holds the pointer grabbed.
bool PointerGrabbedByAnother(Desktop& desktop);

// The window's child windows, bottom first, and the geometry of each.
std::vector<Window> ChildWindows(Desktop& desktop, Window window);
std::vector<Geometry> ChildGeometries(Desktop& desktop, Window window);

// An Expose event for the whole window, sent to the client that made it,
// as the server sends one when the window's contents are lost.
void SendExpose(Desktop& desktop, Window window);

// WM_STATE: 1 normal, 3 iconic, 0 when unset.
long WindowState(Desktop& desktop, Window window);

// The window's area in screen coordinates.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};
Area ScreenArea(Desktop& desktop, Window window);

// Pointer input through XTest; nothing is flushed until Flush.
void MovePointer(Desktop& desktop, int x, int y);
void SetButton(Desktop& desktop, unsigned button, bool down);
void SetKey(Desktop& desktop, unsigned long keysym, bool down);
void Flush(Desktop& desktop);
// Gives each keysym that no key makes a key of its own (dead keys, Compose),
// on a keycode that makes nothing. Before the program starts: a client reads
// the keyboard's mapping once.
void BindKeysyms(Desktop& desktop, const std::vector<unsigned long>& keysyms);

// Presses a key through XTest and releases it `hold` later, as a hand does.
void PressKey(Desktop& desktop, unsigned long keysym, Milliseconds hold = Milliseconds(150));
