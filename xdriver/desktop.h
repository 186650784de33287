// A virtual desktop for one test or benchmark: an Xvfb server on a free display with a
// real EWMH window manager (openbox) on it, and the Xlib requests a user's
// desktop would make of a window: activate, close, iconify, resize, type.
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

struct Desktop {
    std::string folder;  // the test's scratch folder
    std::string display; // ":N"
    Process server;
    Process windowManager;
    Display* x = nullptr; // the driver's own connection
    int width = 0, height = 0;
};

struct DesktopOptions {
    std::vector<std::string> serverArguments; // e.g. {"-extension", "GLX"}
    bool windowManager = true;
};

// Starts the server and the window manager and connects to them; throws
// when either does not come up in time.
void StartDesktop(Desktop& desktop, const DesktopOptions& options = DesktopOptions());
void StopDesktop(Desktop& desktop);

// Kills the X server under its clients, as a crash would. The driver lets go
// of its own connection first, since Xlib would end the driver too.
void KillServer(Desktop& desktop);

Window ScreenWindow(Desktop& desktop);

// The client window whose WM_NAME is `name`, or 0.
Window FindWindowNamed(Desktop& desktop, const std::string& name);

struct Geometry {
    int width = 0, height = 0;
    bool viewable = false;
};
Geometry WindowGeometry(Desktop& desktop, Window window);

// True when every pixel of the window's area reads back black.
bool AllBlack(Desktop& desktop, Window window);

// The window manager's requests, as a pager or taskbar sends them.
void Activate(Desktop& desktop, Window window);
Window ActiveWindow(Desktop& desktop);
void Close(Desktop& desktop, Window window);
void Iconify(Desktop& desktop, Window window);
void Resize(Desktop& desktop, Window window, int width, int height);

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

// Presses a key through XTest and releases it `hold` later, as a hand does.
void PressKey(Desktop& desktop, unsigned long keysym, Milliseconds hold = Milliseconds(150));
