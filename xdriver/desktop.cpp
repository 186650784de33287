/*
 * Runs a private X desktop out of child processes and acts on it as an Xlib client. StartDesktop
 * makes a scratch folder, finds a free display for the server, connects, and returns once the
 * window manager, if one is asked for, proves usable; StopDesktop takes it all down again. The
 * Desktop passed around holds the connection, the processes and the folder, so the functions that
 * look at windows need its x open. Windows are reached by three roads: messages to the root for
 * the window manager, requests or events straight to the window, and XTest input. The XTest calls
 * stay in Xlib's buffer until something flushes it.
 */
#include <X11/Xlib.h>

#include "desktop.h"
#include "screen_modes.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <poll.h>
#include <random>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Bounds each wait by itself, not the whole start: the server's line, the bus's line and each wait
// on the window manager may take this long in turn.
const Milliseconds startBound(10000);

// Windows come and go under the driver (the program ends, SDL replaces a
// window): a request on a window that is gone is an answer, not a failure.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    // Xlib's own handler would print the error and exit the driver. The value returned here is
    // ignored.
    return 0;
}

// A line a starting child writes on the pipe, such as its display number
// or its bus address.
std::string ReadLineFrom(int fd, Process& child)
{
    // Gives the line without its newline. An empty string is the failure, whether the child ended,
    // closed the pipe or ran out of time, and both callers test for it.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + startBound;
    while (std::chrono::steady_clock::now() < deadline && Running(child)) {
        pollfd readable = {fd, POLLIN, 0};
        // Waits 50 ms at most, so that a child that dies or a deadline that passes is noticed
        // soon. A timeout (0) and an interrupted poll (-1) both go round to check these again.
        if (poll(&readable, 1, 50) <= 0) {
            continue;
        }
        char c;
        // One byte at a time takes nothing beyond the newline from the pipe. A read of 0 is the
        // end of the pipe: no process holds its write end any more.
        if (read(fd, &c, 1) != 1) {
            break;
        }
        if (c == '\n') {
            return line;
        }
        line += c;
    }
    // A line cut off before its newline is dropped too, since half a display number would name
    // another display.
    return "";
}

Atom Intern(Desktop& desktop, const char* name)
{
    // False makes the atom if no client has yet, so a name can be looked up before the window
    // manager first uses it.
    return XInternAtom(desktop.x, name, False);
}

// Leaves value alone unless the property is there with this very type, so a caller's starting 0
// stands for "not set".
bool GetLong(Desktop& desktop, Window window, Atom property, Atom type, long& value)
{
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // Offset and length count in units of 32 bits: 0 and 1 ask for the first item alone, even of a
    // longer property. A property of another type still returns Success, but with no items, hence
    // the check of count.
    const bool got = XGetWindowProperty(desktop.x, window, property, 0, 1, False, type,
                                        &actualType, &format, &count, &after, &data) == Success &&
                     data && count == 1 && format == 32;
    if (got) {
        // Xlib hands over items of format 32 as C longs, which are eight bytes wide on 64-bit
        // Linux, so this must not be read as an int.
        value = *reinterpret_cast<long*>(data);
    }
    if (data) {
        XFree(data);
    }
    return got;
}

XEvent ClientMessageAbout(Desktop& desktop, Window window, const char* message, long a, long b,
                          long c, long d)
{
    // Zeroed first, so that the fifth long, which no caller sets, goes out as 0.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = Intern(desktop, message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[2] = c;
    event.xclient.data.l[3] = d;
    return event;
}

void SendToRoot(Desktop& desktop, Window window, const char* message, long a, long b, long c,
                long d)
{
    XEvent event = ClientMessageAbout(desktop, window, message, a, b, c, d);
    // The event names the window but is sent to the root, with the two masks a window manager
    // listens under. This is how a client asks the manager for something, where SendClientMessage
    // goes to the window itself.
    XSendEvent(desktop.x, DefaultRootWindow(desktop.x), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(desktop.x);
}

// Calls `visit` on `window` and on every window below it, depth first,
// until it returns true; true if it did.
bool Walk(Desktop& desktop, Window window, const std::function<bool(Window)>& visit)
{
    if (visit(window)) {
        return true;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // A window may vanish after its parent listed it. The query then fails, and false lets the
    // walk go on with its siblings.
    if (!XQueryTree(desktop.x, window, &root, &parent, &children, &count)) {
        return false;
    }
    bool done = false;
    // The server lists children from the bottom of the stack to the top, so among siblings that
    // match the lowest is met first.
    for (unsigned i = 0; i < count && !done; ++i) {
        done = Walk(desktop, children[i], visit);
    }
    if (children) {
        XFree(children);
    }
    return done;
}

std::vector<EnvChange> WindowManagerEnvironment(Desktop& desktop)
{
    // Home and configuration lie in the scratch folder, which keeps the user's own files out and
    // goes away with the desktop.
    return {{"DISPLAY", desktop.display}, {"HOME", desktop.folder},
            {"XDG_RUNTIME_DIR", desktop.folder}, {"XDG_CONFIG_HOME", desktop.folder + "/config"},
            {"WAYLAND_DISPLAY", std::nullopt}};
}

void StartOpenbox(Desktop& desktop)
{
    // No key or mouse bindings: the tests' own input must reach the program,
    // never open a menu or switch desktops.
    const std::string config = desktop.folder + "/openbox-rc.xml";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before openbox is started on it.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n"
                             "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                             "  <keyboard/>\n  <mouse/>\n"
                             "</openbox_config>\n";
    desktop.windowManager = Spawn({"openbox", "--sm-disable", "--config-file", config},
                                  WindowManagerEnvironment(desktop), desktop.folder);
}

void StartMutter(Desktop& desktop)
{
    // Settings from the schemas' defaults in memory: nothing read from or
    // written to a user's profile.
    std::vector<EnvChange> env = WindowManagerEnvironment(desktop);
    // The bus has to be up first: StartSessionBus returns once it has an address to give and
    // throws otherwise.
    env.push_back({"DBUS_SESSION_BUS_ADDRESS", StartSessionBus(desktop)});
    env.push_back({"GSETTINGS_BACKEND", "memory"});
    env.push_back({"NO_AT_BRIDGE", "1"});
    desktop.windowManager = Spawn({"mutter", "--x11", "--sm-disable"}, env, desktop.folder);
}

// Whether openbox shows a window mapped now: it sets its check window
// before it manages windows, and one mapped in between is never shown
// (SDL2 then waits for its MapNotify for ever). A window of the driver's
// own, mapped and gone again.
bool ManagesANewWindow(Desktop& desktop)
{
    const Window probe = XCreateSimpleWindow(desktop.x, DefaultRootWindow(desktop.x), 0, 0, 16, 16,
                                             0, 0, 0);
    // Must come before the mapping, or the MapNotify could be sent while nobody had asked for it.
    XSelectInput(desktop.x, probe, StructureNotifyMask);
    XMapWindow(desktop.x, probe);
    XFlush(desktop.x);
    XEvent event;
    // Takes the event out of the queue if it is there and never blocks on it. After 500 ms the
    // answer is no, and StartDesktop tries again with a new probe.
    const bool shown = WaitUntil([&] {
        return XCheckTypedWindowEvent(desktop.x, probe, MapNotify, &event) == True;
    }, Milliseconds(500));
    XDestroyWindow(desktop.x, probe);
    // After this round trip every event about the probe, its DestroyNotify included, is in the
    // queue for the loop below to drain.
    XSync(desktop.x, False);
    // What the probe left queued is about a window that is gone.
    while (XCheckWindowEvent(desktop.x, probe, StructureNotifyMask, &event)) {
    }
    return shown;
}

// The screen's top left pixel, 0xRRGGBB.
unsigned long ScreenPixel(Desktop& desktop, Window root)
{
    // The desktop's own colour stands for a failed read, which StartDesktop's wait takes as "not
    // painted yet" and tries again.
    XImage* image = XGetImage(desktop.x, root, 0, 0, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        return desktopColour;
    }
    // Pixels come in 32 bits with a padding byte that may hold anything. With the usual masks
    // 0xff336699 becomes 0x336699.
    const unsigned long pixel =
        XGetPixel(image, 0, 0) & (image->red_mask | image->green_mask | image->blue_mask);
    XDestroyImage(image);
    return pixel;
}

// Counts tries over the whole search, not for each display. A range of 10 is gone through four
// times, with a pause before the tries 10, 20 and 30.
const int serverTries = 40;
// How long a search waits once every display of a small range was taken.
const Milliseconds takenPause(100);

// -displayfd: the server writes the number once it accepts clients.
// -noreset: SDL's start-up probe is the only client for a moment, and a
// server that resets then refuses the next connection.
std::vector<std::string> ServerCommand(Desktop& desktop, const DesktopOptions& options,
                                       int number)
{
    // Only width and height are taken here: "1024x768x24" gives 1024 and 768 and the depth is
    // passed over. Xvfb below gets the text whole.
    if (options.server == XServerProgram::xorgWithModes) {
        int width = 0;
        int height = 0;
        if (sscanf(options.screen.c_str(), "%dx%d", &width, &height) != 2) {
            throw std::runtime_error("not a screen size: " + options.screen);
        }
        return XorgWithModesCommand(desktop.folder, number, width, height);
    }
    // The server writes its number to descriptor 3, so Spawn has to give the child the pipe's
    // write end under that number.
    return {"Xvfb", ":" + std::to_string(number), "-displayfd", "3", "-noreset",
            "-screen", "0", options.screen, "-nolisten", "tcp"};
}

// Starts the server on display `number`; false when that display is taken,
// by a server already there or by one that started at the same moment.
bool TryServer(Desktop& desktop, const DesktopOptions& options, int number)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> server = ServerCommand(desktop, options, number);
    server.insert(server.end(), options.serverArguments.begin(), options.serverArguments.end());
    desktop.server = Spawn(server, {}, desktop.folder, pipeFds[1]);
    // While the driver held a write end of its own, the pipe would never end when the server died.
    // It must go before the read begins.
    close(pipeFds[1]);
    const std::string ready = ReadLineFrom(pipeFds[0], desktop.server);
    close(pipeFds[0]);
    // Covers a server that exited and one that said nothing in time. It is stopped before the next
    // try puts a new process in desktop.server.
    if (ready.empty()) {
        Stop(desktop.server);
        return false;
    }
    // Built from what the server wrote, not from the number asked for.
    desktop.display = ":" + ready;
    // Recorded while the server is known to run, so that RemoveLeftovers can later tell its socket
    // from one a successor made under the same name.
    desktop.serverSocket = RecordDisplaySocket(desktop.display, desktop.server.pid);
    return true;
}

// Parallel tests start their servers at once: each begins its search at a
// number of its own, and moves on past a display it loses, by a stride
// that visits every display of the range before it comes back.
void StartServer(Desktop& desktop, const DesktopOptions& options)
{
    const DisplayRange range = DesktopDisplays();
    // Both ends belong to the range: 300-399 holds 100 displays.
    const int count = range.last - range.first + 1;
    int stride = 7;
    // A stride with no factor in common with count reaches every display before it repeats one.
    // For 14 displays 7 and 8 share a factor with it, so 9 is taken; for 100 it stays 7.
    while (std::gcd(stride, count) != 1) {
        ++stride;
    }
    std::random_device seed;
    const int start = static_cast<int>(seed() % static_cast<unsigned>(count));
    for (int i = 0; i < serverTries; ++i) {
        // By now count steps have gone by, so every display of the range was tried once since the
        // last pause.
        if (i > 0 && i % count == 0) {
            std::this_thread::sleep_for(takenPause);
        }
        // With the range 300-309 and start 4 the stride is 7, and the search goes 304, 301, 308,
        // 305 and on.
        if (TryServer(desktop, options, range.first + (start + i * stride) % count)) {
            return;
        }
    }
    // The error text added is that of the last server tried; earlier ones are not kept here.
    throw std::runtime_error("Xvfb found no free display in :" + std::to_string(range.first) +
                             " to :" + std::to_string(range.last) + ": " +
                             ReadFile(desktop.server.errorPath));
}

// The number of display ":N", or -1.
int DisplayNumber(const std::string& display)
{
    // Refuses a bare ":" and a display with a screen, such as ":1.0", so what follows the colon is
    // digits alone.
    if (display.size() < 2 || display[0] != ':' ||
        display.find_first_not_of("0123456789", 1) != std::string::npos) {
        return -1;
    }
    return std::atoi(display.c_str() + 1);
}

// The process a lock file names, or -1: X servers write it as ten
// characters and a newline.
pid_t LockOwner(const std::string& path)
{
    const std::string text = ReadFile(path);
    char* end = nullptr;
    const long pid = std::strtol(text.c_str(), &end, 10);
    // strtol skips the spaces that pad the number and leaves end at the start where there is none.
    // Zero and negative numbers are refused because kill takes them for groups of processes, not
    // for one.
    return end != text.c_str() && pid > 0 ? static_cast<pid_t>(pid) : -1;
}

// A connection to the socket at `path`, or -1 where nothing accepts one.
int ConnectUnix(const std::string& path)
{
    // Close-on-exec keeps the connection from passing into programs the driver starts meanwhile.
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The address was zeroed and the copy stops one byte short, so the path stays terminated. A
    // longer path would be cut and name another file.
    strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // Fails both where no file is and where a dead server left its socket behind, which is how
    // Listening tells a leftover from a live server.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// True when a server accepts connections on the socket at `path`.
bool Listening(const std::string& path)
{
    const int fd = ConnectUnix(path);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}

} // namespace

// Asks more than Listening does: the kernel completes a connection even for a server that hangs,
// so only a byte sent back shows that the server is working.
bool XServerAnswers(const std::string& display, Milliseconds bound)
{
    const int fd = ConnectUnix(DisplaySocketPath(display));
    if (fd < 0) {
        return false;
    }
    // A connection's setup with no authorisation, least significant byte
    // first, protocol 11.0: a refusal is as much the server's answer as a
    // welcome.
    const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool answered = write(fd, setup, sizeof setup) == static_cast<ssize_t>(sizeof setup);
    if (answered) {
        pollfd readable = {fd, POLLIN, 0};
        unsigned char status = 0;
        // The value of the byte is not looked at. A server that closes the connection without a
        // word makes the socket readable as well, but read then returns 0 and that is no answer.
        answered = poll(&readable, 1, static_cast<int>(bound.count())) > 0 &&
                   read(fd, &status, 1) == 1;
    }
    close(fd);
    return answered;
}

// Used while VANTREL_TEST_DISPLAYS is not set. StartServer asks anew for each desktop, so a change
// counts from the next start.
DisplayRange defaultDisplays;

// Takes "300-399", or one number for a range of one: "7" gives 7 to 7. "-5", "5-" and "1-2-3" are
// refused, and range is written only on success.
bool ParseDisplayRange(const std::string& text, DisplayRange& range)
{
    const size_t dash = text.find('-');
    const std::string first = text.substr(0, dash);
    const std::string last = dash == std::string::npos ? first : text.substr(dash + 1);
    for (const std::string& number : {first, last}) {
        // Five digits at most, so stoi below can neither overflow nor meet anything but digits.
        if (number.empty() || number.size() > 5 ||
            number.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
    }
    const DisplayRange parsed = {std::stoi(first), std::stoi(last)};
    if (parsed.last < parsed.first) {
        return false;
    }
    range = parsed;
    return true;
}

DisplayRange DesktopDisplays()
{
    const char* chosen = getenv("VANTREL_TEST_DISPLAYS");
    // Only an unset variable gives the default. One that is set but malformed, even empty, throws,
    // so a mistyped range never sends tests to other displays unnoticed.
    if (!chosen) {
        return defaultDisplays;
    }
    DisplayRange range;
    if (!ParseDisplayRange(chosen, range)) {
        throw std::runtime_error(std::string("VANTREL_TEST_DISPLAYS is not a range of X displays"
                                             " such as 300-399: ") + chosen);
    }
    return range;
}

std::string DisplaySocketPath(const std::string& display)
{
    // Drops the colon: ":99" gives /tmp/.X11-unix/X99. The display must not be empty, or substr
    // throws.
    return "/tmp/.X11-unix/X" + display.substr(1);
}

std::string DisplayLockPath(const std::string& display)
{
    return "/tmp/.X" + display.substr(1) + "-lock";
}

DisplaySocket RecordDisplaySocket(const std::string& display, pid_t owner)
{
    DisplaySocket socket;
    socket.display = display;
    socket.owner = owner;
    struct stat status;
    // The name is checked first, as the path is built from it. Where nothing is found the file's
    // fields stay as they were made, and RemoveLeftovers takes inode 0 for nothing recorded.
    if (DisplayNumber(display) >= 0 && lstat(DisplaySocketPath(display).c_str(), &status) == 0) {
        socket.device = status.st_dev;
        socket.inode = status.st_ino;
        socket.changed = status.st_ctim.tv_sec;
        socket.changedNanoseconds = status.st_ctim.tv_nsec;
    }
    return socket;
}

bool DisplayInUse(const std::string& display)
{
    const pid_t locked = LockOwner(DisplayLockPath(display));
    // Either sign is enough: the lock shows a server that does not listen yet, the socket one
    // whose lock is missing. Signal 0 is not delivered; it only asks whether the process exists.
    return (locked > 0 && SignalProcess(locked, 0)) || Listening(DisplaySocketPath(display));
}

// Deletes the socket and lock a dead server left, and only those. It does nothing while the owner
// exists, so it has to come after the server is stopped and reaped.
void RemoveLeftovers(const DisplaySocket& socket)
{
    // kill answers for any process that exists, a zombie included.
    if (DisplayNumber(socket.display) < 0 || socket.owner <= 0 || SignalProcess(socket.owner, 0)) {
        return;
    }
    const std::string lock = DisplayLockPath(socket.display);
    const pid_t locked = LockOwner(lock);
    const std::string path = DisplaySocketPath(socket.display);
    // Another server has the display by now if the lock names another process or something accepts
    // connections; both files are then left to it.
    if ((locked > 0 && locked != socket.owner) || Listening(path)) {
        return;
    }
    struct stat status;
    // An inode number can be given again to a new file, so the change time has to agree to the
    // nanosecond as well before the socket counts as the one recorded.
    if (socket.inode != 0 && lstat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
        status.st_dev == socket.device && status.st_ino == socket.inode &&
        status.st_ctim.tv_sec == socket.changed &&
        status.st_ctim.tv_nsec == socket.changedNanoseconds) {
        unlink(path.c_str());
    }
    // An unreadable lock gave -1, which cannot equal the owner, known here to be positive, so it
    // is left alone.
    if (locked == socket.owner) {
        unlink(lock.c_str());
    }
}

// The process is stored in bus before the wait for its address, so a caller can still stop it
// after a throw. With a wrapper, that process is the wrapper's.
std::string StartBus(Process& bus, const std::vector<std::string>& wrapper,
                     const std::string& runtimeFolder, const std::string& folder,
                     const std::string& listen)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> command = wrapper;
    // --nofork keeps the daemon in the process Spawn started, instead of a background one that
    // Stop could not reach through it.
    for (const char* arg : {"dbus-daemon", "--session", "--nofork", "--print-address=3"}) {
        command.emplace_back(arg);
    }
    if (!listen.empty()) {
        command.push_back("--address=" + listen);
    }
    bus = Spawn(command, {{"XDG_RUNTIME_DIR", runtimeFolder}}, folder, pipeFds[1]);
    close(pipeFds[1]);
    const std::string address = ReadLineFrom(pipeFds[0], bus);
    close(pipeFds[0]);
    if (address.empty()) {
        throw std::runtime_error("the session bus did not start: " + ReadFile(bus.errorPath));
    }
    return address;
}

// A child of the driver like the server, so that it ends with the desktop
// (dbus-run-session's would outlive a window manager stopped from outside).
std::string StartSessionBus(Desktop& desktop)
{
    return StartBus(desktop.sessionBus, {}, desktop.folder, desktop.folder);
}

// A throw leaves whatever was started so far in desktop, so the caller still has to call
// StopDesktop.
void StartDesktop(Desktop& desktop, const DesktopOptions& options)
{
    desktop.folder = MakeScratchFolder();
    StartServer(desktop, options);
    desktop.x = XOpenDisplay(desktop.display.c_str());
    if (!desktop.x) {
        throw std::runtime_error("cannot connect to the X server on " + desktop.display);
    }
    // Holds for the whole process and every connection in it. It covers refused requests only;
    // Xlib deals with a lost connection separately.
    XSetErrorHandler(IgnoreXErrors);
    desktop.width = DisplayWidth(desktop.x, DefaultScreen(desktop.x));
    desktop.height = DisplayHeight(desktop.x, DefaultScreen(desktop.x));
    // A colour no program under test draws, so that any of it on the screen
    // is the desktop showing.
    XSetWindowBackground(desktop.x, DefaultRootWindow(desktop.x), desktopColour);
    // Setting a background repaints nothing by itself; clearing the window is what shows the
    // colour.
    XClearWindow(desktop.x, DefaultRootWindow(desktop.x));
    XFlush(desktop.x);
    desktop.background = desktopColour;

    if (!options.windowManager) {
        return;
    }
    switch (options.program) {
    case WindowManagerProgram::openbox:
        StartOpenbox(desktop);
        break;
    case WindowManagerProgram::mutter:
        StartMutter(desktop);
        break;
    }
    const Atom check = Intern(desktop, "_NET_SUPPORTING_WM_CHECK");
    long wm = 0;
    // A window manager that follows the desktop conventions puts its check window's id on the
    // root, so the property's presence is the sign awaited; the id itself is not used further.
    if (!WaitUntil([&] { return GetLong(desktop, DefaultRootWindow(desktop.x), check,
                                        XA_WINDOW, wm); },
                   startBound)) {
        throw std::runtime_error(std::string(WindowManagerName(options.program)) +
                                 " did not start: " + ReadFile(desktop.windowManager.errorPath));
    }
    if (options.program == WindowManagerProgram::openbox &&
        !WaitUntil([&] { return ManagesANewWindow(desktop); }, startBound)) {
        throw std::runtime_error(std::string(WindowManagerName(options.program)) +
                                 " shows no window: " + ReadFile(desktop.windowManager.errorPath));
    }
    if (options.program == WindowManagerProgram::mutter) {
        // mutter composites: the screen shows the background it paints, a
        // colour of its own, once its first frame is out.
        const Window root = DefaultRootWindow(desktop.x);
        // Relies on mutter's colour differing from desktopColour: were they the same, this would
        // wait out its bound and throw.
        if (!WaitUntil([&] { return ScreenPixel(desktop, root) != desktopColour; }, startBound)) {
            throw std::runtime_error("mutter painted no background");
        }
        desktop.background = ScreenPixel(desktop, root);
    }
}

const char* WindowManagerName(WindowManagerProgram program)
{
    return program == WindowManagerProgram::mutter ? "mutter" : "openbox";
}

bool WindowManagerNamed(const std::string& name, WindowManagerProgram& program)
{
    // Compares with WindowManagerName, so each name is spelt in one place. A new manager has to be
    // added there and to this list. program keeps its value when nothing matches.
    for (WindowManagerProgram candidate :
         {WindowManagerProgram::openbox, WindowManagerProgram::mutter}) {
        if (name == WindowManagerName(candidate)) {
            program = candidate;
            return true;
        }
    }
    return false;
}

void StopDesktop(Desktop& desktop)
{
    // The connection goes first, because Xlib ends the driver if it finds the server gone under an
    // open one.
    if (desktop.x) {
        XCloseDisplay(desktop.x);
        desktop.x = nullptr;
    }
    Stop(desktop.windowManager);
    Stop(desktop.sessionBus);
    // The server goes after its clients, and before RemoveLeftovers, which does nothing while it
    // lives. The folder goes last, since the children were started with it.
    Stop(desktop.server);
    RemoveLeftovers(desktop.serverSocket);
    if (!desktop.folder.empty()) {
        RemoveFolder(desktop.folder);
        desktop.folder.clear();
    }
}

void KillServer(Desktop& desktop)
{
    if (desktop.x) {
        XCloseDisplay(desktop.x);
        desktop.x = nullptr;
    }
    if (Running(desktop.server)) {
        // SIGKILL leaves the server no chance to remove its socket and lock; StopDesktop does that
        // later. Until then x is null, so nothing that asks the server may be called.
        SignalProcess(desktop.server.pid, SIGKILL);
    }
}

Window ScreenWindow(Desktop& desktop)
{
    return DefaultRootWindow(desktop.x);
}

Window FindWindowNamed(Desktop& desktop, const std::string& name)
{
    Window found = 0;
    Walk(desktop, DefaultRootWindow(desktop.x), [&](Window window) {
        // A window without a name reads as "", so an empty name would match the first unnamed
        // window rather than none.
        found = WindowName(desktop, window) == name ? window : 0;
        return found != 0;
    });
    return found;
}

Window FindWindowOfProcess(Desktop& desktop, pid_t pid)
{
    const Atom netWmPid = Intern(desktop, "_NET_WM_PID");
    std::vector<Window> found;
    Walk(desktop, DefaultRootWindow(desktop.x), [&](Window window) {
        long owner = 0;
        if (GetLong(desktop, window, netWmPid, XA_CARDINAL, owner) && owner == pid) {
            found.push_back(window);
        }
        // Never stops the walk: a process may own several windows, and the one on show is
        // preferred below. Failing that, the first found is given, such as a minimised one, or 0.
        return false;
    });
    for (Window window : found) {
        if (WindowGeometry(desktop, window).viewable) {
            return window;
        }
    }
    return found.empty() ? 0 : found.front();
}

std::string WindowName(Desktop& desktop, Window window)
{
    char* title = nullptr;
    std::string name;
    if (window && XFetchName(desktop.x, window, &title) && title) {
        name = title;
        XFree(title);
    }
    return name;
}

std::string WindowUtf8Name(Desktop& desktop, Window window)
{
    Atom actualType;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string name;
    // The length is in units of four bytes, so up to 4096 bytes of title are read and the rest is
    // cut. In format 8 count is the number of bytes.
    if (window && XGetWindowProperty(desktop.x, window, Intern(desktop, "_NET_WM_NAME"), 0, 1024,
                                     False, Intern(desktop, "UTF8_STRING"), &actualType, &format,
                                     &count, &after, &data) == Success &&
        data && format == 8) {
        name.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) {
        XFree(data);
    }
    return name;
}

Geometry WindowGeometry(Desktop& desktop, Window window)
{
    Geometry geometry;
    XWindowAttributes attributes;
    if (window && XGetWindowAttributes(desktop.x, window, &attributes)) {
        geometry.width = attributes.width;
        geometry.height = attributes.height;
        // Viewable means that every window above it is mapped too, so one inside a hidden frame
        // does not count.
        geometry.viewable = attributes.map_state == IsViewable;
    }
    return geometry;
}

Picture Capture(Desktop& desktop, Window window)
{
    Picture picture;
    const Geometry geometry = WindowGeometry(desktop, window);
    if (!geometry.viewable) {
        return picture;
    }
    XImage* image = XGetImage(desktop.x, window, 0, 0, geometry.width, geometry.height,
                              AllPlanes, ZPixmap);
    // The server refuses a window that lies partly off the screen, and the window may have gone
    // since it was measured. Either way the picture comes back empty.
    if (!image) {
        return picture;
    }
    // The server is started with a 24-bit TrueColor screen: 0xRRGGBB.
    const unsigned long colour = image->red_mask | image->green_mask | image->blue_mask;
    picture.width = geometry.width;
    picture.height = geometry.height;
    picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
    // Row by row from the top: the pixel at x, y ends up at index y * width + x.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.pixels.push_back(XGetPixel(image, x, y) & colour);
        }
    }
    XDestroyImage(image);
    return picture;
}

bool AllBlack(Desktop& desktop, Window window)
{
    const Picture picture = Capture(desktop, window);
    // all_of is true of nothing at all, so without the first test a window that could not be
    // captured would pass for black.
    return !picture.pixels.empty() &&
           std::all_of(picture.pixels.begin(), picture.pixels.end(),
                       [](unsigned long pixel) { return pixel == 0; });
}

bool ShowsDesktop(Desktop& desktop)
{
    const Picture picture = Capture(desktop, ScreenWindow(desktop));
    // One pixel of the background is enough. An empty picture holds none, so a failed capture
    // reads as no desktop showing.
    return std::find(picture.pixels.begin(), picture.pixels.end(), desktop.background) !=
           picture.pixels.end();
}

void Activate(Desktop& desktop, Window window)
{
    // Source 2: a pager, whose requests the window manager always honours.
    SendToRoot(desktop, window, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0, 0);
}

Window ActiveWindow(Desktop& desktop)
{
    long active = 0;
    GetLong(desktop, DefaultRootWindow(desktop.x), Intern(desktop, "_NET_ACTIVE_WINDOW"),
            XA_WINDOW, active);
    // 0 when no window is active, and when no window manager has set the property.
    return static_cast<Window>(active);
}

void Close(Desktop& desktop, Window window)
{
    // The time comes first and the source second here, the other way round from Activate's
    // message.
    SendToRoot(desktop, window, "_NET_CLOSE_WINDOW", CurrentTime, 2, 0, 0);
}

void AskToClose(Desktop& desktop, Window window)
{
    // Goes past the window manager to the window itself, so it works on a desktop without one.
    SendClientMessage(desktop, window, "WM_PROTOCOLS",
                      static_cast<long>(Intern(desktop, "WM_DELETE_WINDOW")), CurrentTime, 0, 0);
}

void SendClientMessage(Desktop& desktop, Window window, const char* message, long a, long b,
                       long c, long d)
{
    XEvent event = ClientMessageAbout(desktop, window, message, a, b, c, d);
    XSendEvent(desktop.x, window, False, NoEventMask, &event);
    XFlush(desktop.x);
}

Window GoneWindow(Desktop& desktop)
{
    const Window gone = XCreateSimpleWindow(desktop.x, DefaultRootWindow(desktop.x), 0, 0, 1, 1,
                                            0, 0, 0);
    XDestroyWindow(desktop.x, gone);
    // Once this returns the server has handled both requests, so no other client can still find
    // the window alive.
    XSync(desktop.x, False);
    return gone;
}

void Iconify(Desktop& desktop, Window window)
{
    SendToRoot(desktop, window, "WM_CHANGE_STATE", IconicState, 0, 0, 0);
}

void Resize(Desktop& desktop, Window window, int width, int height)
{
    // Under a window manager this is only a request, which the manager may alter or refuse.
    XResizeWindow(desktop.x, window, width, height);
    XFlush(desktop.x);
}

void Move(Desktop& desktop, Window window, int x, int y)
{
    XMoveWindow(desktop.x, window, x, y);
    XFlush(desktop.x);
}

void SetBackgroundColour(Desktop& desktop, Window window, unsigned long pixel)
{
    XSetWindowBackground(desktop.x, window, pixel);
    XClearWindow(desktop.x, window);
    XFlush(desktop.x);
}

void DestroyWindow(Desktop& desktop, Window window)
{
    // Any client may destroy another's window; its owner is not asked.
    XDestroyWindow(desktop.x, window);
    XFlush(desktop.x);
}

void GiveInputFocus(Desktop& desktop, Window window)
{
    // The server refuses a window that is not viewable; IgnoreXErrors swallows that and the focus
    // stays where it was.
    XSetInputFocus(desktop.x, window, RevertToPointerRoot, CurrentTime);
    XFlush(desktop.x);
}

bool HoldsInputFocus(Desktop& desktop, Window window)
{
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(desktop.x, &focus, &revertTo);
    // PointerRoot and None are no windows; the focus may be in a child.
    while (focus != PointerRoot && focus != None && focus != window) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(desktop.x, focus, &root, &parent, &children, &count)) {
            return false;
        }
        XFree(children);
        // Climbs one level at a time and gives up at a top-level window, whose parent is the root.
        focus = parent == root ? None : parent;
    }
    return focus == window;
}

bool PointerGrabbedByAnother(Desktop& desktop)
{
    // The only way to ask is to try. A grab that succeeds is given back at once, or the program
    // under test would get no pointer input; failures other than AlreadyGrabbed count as no.
    const int result = XGrabPointer(desktop.x, ScreenWindow(desktop), False, 0, GrabModeAsync,
                                    GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess) {
        XUngrabPointer(desktop.x, CurrentTime);
        XFlush(desktop.x);
    }
    return result == AlreadyGrabbed;
}

std::vector<Window> ChildWindows(Desktop& desktop, Window window)
{
    std::vector<Window> windows;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Bottom of the stack first. A window of 0, one that is gone and one without children all give
    // an empty list.
    if (window && XQueryTree(desktop.x, window, &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
    }
    if (children) {
        XFree(children);
    }
    return windows;
}

std::vector<Geometry> ChildGeometries(Desktop& desktop, Window window)
{
    std::vector<Geometry> geometries;
    for (const Window child : ChildWindows(desktop, window)) {
        geometries.push_back(WindowGeometry(desktop, child));
    }
    return geometries;
}

void SendExpose(Desktop& desktop, Window window)
{
    // The event covers the whole window, and its count stays 0, which tells the program that no
    // further Expose follows.
    const Geometry geometry = WindowGeometry(desktop, window);
    XEvent event = {};
    event.xexpose.type = Expose;
    event.xexpose.window = window;
    event.xexpose.width = geometry.width;
    event.xexpose.height = geometry.height;
    // No event mask: the event goes to the client that created the window.
    XSendEvent(desktop.x, window, False, 0, &event);
    XFlush(desktop.x);
}

long WindowState(Desktop& desktop, Window window)
{
    long state = 0;
    const Atom wmState = Intern(desktop, "WM_STATE");
    // The property has its own name for its type, and its first item is the state: 1 normal, 3
    // iconic. 0 means withdrawn, or that nothing is set.
    GetLong(desktop, window, wmState, wmState, state);
    return state;
}

Area ScreenArea(Desktop& desktop, Window window)
{
    Area area;
    const Geometry geometry = WindowGeometry(desktop, window);
    Window child;
    // Asks where the window's own corner lies on the root, because a window manager's frame makes
    // the position in its attributes relative to that frame.
    if (XTranslateCoordinates(desktop.x, window, DefaultRootWindow(desktop.x), 0, 0, &area.x,
                              &area.y, &child)) {
        area.width = geometry.width;
        area.height = geometry.height;
    }
    return area;
}

void MovePointer(Desktop& desktop, int x, int y)
{
    // The last argument of the XTest calls is a delay in milliseconds, and CurrentTime is 0: no
    // delay.
    XTestFakeMotionEvent(desktop.x, DefaultScreen(desktop.x), x, y, CurrentTime);
}

void SetButton(Desktop& desktop, unsigned button, bool down)
{
    XTestFakeButtonEvent(desktop.x, button, down ? True : False, CurrentTime);
}

void SetKey(Desktop& desktop, unsigned long keysym, bool down)
{
    // Only a keycode is sent, so a capital letter needs Shift held as well. A keysym on no key
    // gives keycode 0, which the server refuses without a sign here; BindKeysyms has to come
    // first.
    XTestFakeKeyEvent(desktop.x, XKeysymToKeycode(desktop.x, keysym), down ? True : False,
                      CurrentTime);
}

namespace {

// A keycode with no keysym at all, or 0.
KeyCode UnusedKeycode(Display* x)
{
    int low = 0, high = 0, perCode = 0;
    XDisplayKeycodes(x, &low, &high);
    KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(low), high - low + 1, &perCode);
    KeyCode unused = 0;
    for (int code = high; code >= low && !unused; --code) {
        // The table holds perCode keysyms for each keycode from low up. With low 8 and 7 to a
        // code, those of code 10 start at index 14.
        const KeySym* syms = map + static_cast<ptrdiff_t>(code - low) * perCode;
        if (std::all_of(syms, syms + perCode, [](KeySym sym) { return sym == NoSymbol; })) {
            unused = static_cast<KeyCode>(code);
        }
    }
    XFree(map);
    return unused;
}

} // namespace

void BindKeysyms(Desktop& desktop, const std::vector<unsigned long>& keysyms)
{
    for (unsigned long keysym : keysyms) {
        if (XKeysymToKeycode(desktop.x, keysym)) {
            continue;
        }
        KeySym sym = keysym;
        // Looked for anew each time round, as the binding before took the last one found.
        const KeyCode code = UnusedKeycode(desktop.x);
        if (!code) {
            throw std::runtime_error("no free keycode for keysym " + std::to_string(keysym));
        }
        XChangeKeyboardMapping(desktop.x, code, 1, &sym, 1);
        XSync(desktop.x, False);
    }
}

void Flush(Desktop& desktop)
{
    XFlush(desktop.x);
}

void PressKey(Desktop& desktop, unsigned long keysym, Milliseconds hold)
{
    SetKey(desktop, keysym, true);
    // Without this the press would wait in the buffer through the sleep and reach the server
    // together with the release, held for no time.
    Flush(desktop);
    std::this_thread::sleep_for(hold);
    SetKey(desktop, keysym, false);
    Flush(desktop);
}
