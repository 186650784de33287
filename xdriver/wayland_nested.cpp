#include "wayland_nested.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const Milliseconds startBound(20000);
const Milliseconds leftoverBound(5000);
const char* const socketName = "wayland-vantrel";

std::vector<EnvChange> CompositorEnvironment(NestedSession& session)
{
    return {{"DISPLAY", session.desktop.display},
            {"XDG_RUNTIME_DIR", session.runtimeFolder},
            {"HOME", session.desktop.folder},
            {"XDG_CONFIG_HOME", session.desktop.folder + "/config"},
            {"DBUS_SESSION_BUS_ADDRESS", session.busAddress},
            {"WAYLAND_DISPLAY", std::nullopt},
            {"XAUTHORITY", std::nullopt}};
}

// In a process group of its own, so that whatever the compositor starts
// (Xwayland, its shell's helpers) can be told apart and ended with it.
void SpawnCompositor(NestedSession& session, const std::vector<std::string>& argv,
                     std::vector<EnvChange> env)
{
    std::vector<std::string> grouped = {"setsid"};
    grouped.insert(grouped.end(), argv.begin(), argv.end());
    const std::vector<EnvChange> common = CompositorEnvironment(session);
    env.insert(env.begin(), common.begin(), common.end());
    session.compositorProcess = Spawn(grouped, env, session.desktop.folder);
}

struct Points {
    int width, height;
};

// Room for a 640x480 window at any scale, within a screen small enough to
// read back quickly.
Points OutputPoints(const NestedSession& session)
{
    return session.scale == 1 ? Points{1024, 768} : Points{800, 600};
}

// "1.5", as a user writes a scale.
std::string Decimal(double number)
{
    std::ostringstream text;
    text << number;
    return text.str();
}

// A grey-blue background and no panel: every pixel the program does not
// draw is one it never draws.
void StartWeston(NestedSession& session)
{
    const std::string config = session.desktop.folder + "/weston.ini";
    std::ofstream(config) << "[core]\nxwayland=true\nidle-time=0\n"
                             "[shell]\nbackground-color=0xff406080\npanel-position=none\n"
                             "locking=false\n";
    const Points size = OutputPoints(session);
    SpawnCompositor(session, {"weston", "--backend=x11-backend.so", "--config=" + config,
                              "--width=" + std::to_string(size.width),
                              "--height=" + std::to_string(size.height),
                              "--scale=" + std::to_string(std::lround(session.scale)),
                              std::string("--socket=") + socketName}, {});
}

// As root, kwin_wayland's file capability makes the kernel refuse it in a
// container; a copy carries none.
std::string KwinBinary(NestedSession& session)
{
    if (geteuid() != 0) {
        return "kwin_wayland";
    }
    const std::string copy = session.desktop.folder + "/kwin_wayland";
    std::ifstream original("/usr/bin/kwin_wayland", std::ios::binary);
    std::ofstream(copy, std::ios::binary) << original.rdbuf();
    chmod(copy.c_str(), 0755);
    return copy;
}

// kwin says nowhere which display its Xwayland took, but starts the
// programs it is given with it.
void StartKwin(NestedSession& session)
{
    const std::string reporter = session.desktop.folder + "/report-x-display";
    std::ofstream(reporter) << "#!/bin/sh\necho \"$DISPLAY\" > \"$XDG_RUNTIME_DIR/x-display\"\n";
    chmod(reporter.c_str(), 0755);
    const Points size = OutputPoints(session);
    SpawnCompositor(session, {KwinBinary(session), "--x11-display", session.desktop.display,
                              "--socket", socketName, "--xwayland", "--width",
                              std::to_string(size.width), "--height",
                              std::to_string(size.height), "--scale",
                              Decimal(session.scale), reporter},
                    {{"QT_QPA_PLATFORM", std::nullopt}, {"KDE_FULL_SESSION", std::nullopt}});
}

void StartNestedMutter(NestedSession& session)
{
    SpawnCompositor(session, {"mutter", "--wayland", "--nested", "--sm-disable",
                              std::string("--wayland-display=") + socketName},
                    {{"GSETTINGS_BACKEND", "memory"}, {"NO_AT_BRIDGE", "1"}});
}

// The display in a line the compositor logs, "... display :N ...".
std::string DisplayFromLog(const std::string& log, const std::string& before)
{
    const size_t at = log.find(before);
    if (at == std::string::npos) {
        return "";
    }
    const size_t start = at + before.size();
    const size_t end = log.find_first_not_of("0123456789", start + 1);
    return log.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string FileInRuntimeFolder(NestedSession& session, const std::string& prefix)
{
    DIR* folder = opendir(session.runtimeFolder.c_str());
    std::string found;
    while (const dirent* entry = folder ? readdir(folder) : nullptr) {
        if (std::string(entry->d_name).rfind(prefix, 0) == 0) {
            found = session.runtimeFolder + "/" + entry->d_name;
        }
    }
    if (folder) {
        closedir(folder);
    }
    return found;
}

// True once Xwayland's display, and the authority file mutter's asks for,
// are known.
bool FindXwayland(NestedSession& session)
{
    const std::string log = ReadFile(session.compositorProcess.errorPath);
    switch (session.compositor) {
    case Compositor::weston:
        session.xDisplay = DisplayFromLog(log, "xserver listening on display ");
        return !session.xDisplay.empty();
    case Compositor::kwin: {
        const std::string text = ReadFile(session.runtimeFolder + "/x-display");
        session.xDisplay = text.size() > 1 ? text.substr(0, text.size() - 1) : "";
        return !session.xDisplay.empty() && text.back() == '\n';
    }
    case Compositor::mutter:
        session.xDisplay = DisplayFromLog(log, "Using public X11 display ");
        session.xAuthority = FileInRuntimeFolder(session, ".mutter-Xwaylandauth.");
        return !session.xDisplay.empty() && !session.xAuthority.empty();
    }
    return false;
}

Window OutputWindow(NestedSession& session)
{
    for (const Window window : ChildWindows(session.desktop, ScreenWindow(session.desktop))) {
        const Geometry geometry = WindowGeometry(session.desktop, window);
        if (geometry.viewable && geometry.width >= 640 && geometry.height >= 480) {
            return window;
        }
    }
    return 0;
}

bool Ready(NestedSession& session)
{
    struct stat socket;
    const std::string path = session.runtimeFolder + "/" + socketName;
    session.output = OutputWindow(session);
    return session.output && stat(path.c_str(), &socket) == 0 && FindXwayland(session);
}

bool GroupGone(pid_t group)
{
    return !SignalGroup(group, 0) && errno == ESRCH;
}

} // namespace

const char* CompositorName(Compositor compositor)
{
    switch (compositor) {
    case Compositor::weston:
        return "weston";
    case Compositor::kwin:
        return "kwin";
    case Compositor::mutter:
        return "mutter";
    }
    return "";
}

void StartNestedSession(NestedSession& session, Compositor compositor)
{
    session.compositor = compositor;
    DesktopOptions options;
    options.windowManager = false;
    // Room beside the output, for the pointer to come in from.
    const Points size = OutputPoints(session);
    options.screen = std::to_string(std::lround(size.width * session.scale) + 256) + "x" +
                     std::to_string(std::lround(size.height * session.scale) + 256) + "x24";
    StartDesktop(session.desktop, options);
    session.runtimeFolder = session.desktop.folder + "/runtime";
    if (mkdir(session.runtimeFolder.c_str(), 0700) != 0) {
        throw std::runtime_error("cannot make " + session.runtimeFolder);
    }
    session.busAddress = StartSessionBus(session.desktop);
    switch (compositor) {
    case Compositor::weston:
        StartWeston(session);
        break;
    case Compositor::kwin:
        StartKwin(session);
        break;
    case Compositor::mutter:
        StartNestedMutter(session);
        break;
    }
    if (!WaitUntil([&] { return Ready(session) || !Running(session.compositorProcess); },
                   startBound) ||
        !Running(session.compositorProcess)) {
        throw std::runtime_error(std::string(CompositorName(compositor)) + " did not start: " +
                                 ReadFile(session.compositorProcess.errorPath));
    }
    session.xSocket = RecordDisplaySocket(session.xDisplay, session.compositorProcess.pid);
    ParkPointer(session);
}

void StartXwayland(NestedSession& session)
{
    if (!XServerAnswers(session.xDisplay, startBound)) {
        throw std::runtime_error(std::string(CompositorName(session.compositor)) +
                                 "'s Xwayland did not answer on " + session.xDisplay + ": " +
                                 ReadFile(session.compositorProcess.errorPath));
    }
}

bool StopNestedSession(NestedSession& session)
{
    const pid_t group = session.compositorProcess.pid;
    Stop(session.compositorProcess);
    // Xwayland and the compositor's helpers end of their own once it has
    // gone; whatever is still there after a while is ended here, so that
    // nothing outlives the test.
    const bool ended = group <= 0 || WaitUntil([&] { return GroupGone(group); }, leftoverBound);
    if (!ended) {
        SignalGroup(group, SIGKILL);
    }
    // The compositor listens for its Xwayland itself: killed, it leaves the
    // socket and lock file behind.
    RemoveLeftovers(session.xSocket);
    StopDesktop(session.desktop);
    return ended;
}

void KillNestedCompositor(NestedSession& session, int signal)
{
    if (Running(session.compositorProcess)) {
        SignalProcess(session.compositorProcess.pid, signal);
    }
}

Process SpawnInNestedSession(NestedSession& session, const std::vector<std::string>& argv,
                             const std::vector<EnvChange>& env)
{
    std::vector<EnvChange> all = {{"XDG_RUNTIME_DIR", session.runtimeFolder},
                                  {"WAYLAND_DISPLAY", socketName},
                                  {"DISPLAY", session.xDisplay},
                                  {"DBUS_SESSION_BUS_ADDRESS", session.busAddress},
                                  {"HOME", session.desktop.folder}};
    all.push_back({"XAUTHORITY", session.xAuthority.empty()
                                     ? std::nullopt
                                     : std::optional<std::string>(session.xAuthority)});
    all.insert(all.end(), env.begin(), env.end());
    return Spawn(argv, all, session.desktop.folder);
}

Picture OutputPicture(NestedSession& session)
{
    return Capture(session.desktop, session.output);
}

namespace {

const int leastWidth = 64;

// The longest run of `colour` in row y: its start and length.
std::pair<int, int> LongestRun(const Picture& picture, int y, unsigned long colour)
{
    std::pair<int, int> best = {0, 0};
    int start = 0;
    for (int x = 0; x <= picture.width; ++x) {
        if (x < picture.width && picture.At(x, y) == colour) {
            continue;
        }
        if (x - start > best.second) {
            best = {start, x - start};
        }
        start = x + 1;
    }
    return best;
}

} // namespace

Area AreaOfColour(const Picture& picture, unsigned long colour)
{
    Area best;
    Area current;
    for (int y = 0; y <= picture.height; ++y) {
        const std::pair<int, int> run =
            y < picture.height ? LongestRun(picture, y, colour) : std::pair<int, int>(0, 0);
        if (run.second >= leastWidth && current.height > 0 && run.first == current.x &&
            run.second == current.width) {
            ++current.height;
            continue;
        }
        if (current.height * current.width > best.height * best.width) {
            best = current;
        }
        current = run.second >= leastWidth ? Area{run.first, y, run.second, 1} : Area();
    }
    return best;
}

void MovePointerIntoOutput(NestedSession& session, int x, int y)
{
    // The compositor follows the pointer from the moment it enters its
    // output, not before.
    const Area output = ScreenArea(session.desktop, session.output);
    MovePointer(session.desktop, session.desktop.width - 1, session.desktop.height - 1);
    Flush(session.desktop);
    std::this_thread::sleep_for(Milliseconds(100));
    // Then a step within the output: a frame the compositor draws for an X
    // window tells its buttons by the pointer's motion over them.
    for (const int step : {1, 0}) {
        MovePointer(session.desktop, output.x + x - step, output.y + y);
        Flush(session.desktop);
        std::this_thread::sleep_for(Milliseconds(100));
    }
}

void ParkPointer(NestedSession& session)
{
    const Geometry output = WindowGeometry(session.desktop, session.output);
    MovePointerIntoOutput(session, output.width - 1, output.height - 1);
}

void ClickOutput(NestedSession& session, int x, int y, unsigned button)
{
    MovePointerIntoOutput(session, x, y);
    SetButton(session.desktop, button, true);
    Flush(session.desktop);
    std::this_thread::sleep_for(Milliseconds(100));
    SetButton(session.desktop, button, false);
    Flush(session.desktop);
    session.xSocket = RecordDisplaySocket(session.xDisplay, session.compositorProcess.pid);
    ParkPointer(session);
}

namespace {

// Calls `use` with the window of the X client `pid` on the session's
// Xwayland, or 0 when it has none there.
template <typename Use>
void WithXClientWindow(NestedSession& session, pid_t pid, Use use)
{
    // Xlib takes the authority file from the environment alone.
    const char* own = getenv("XAUTHORITY");
    const std::string saved = own ? own : "";
    if (!session.xAuthority.empty()) {
        setenv("XAUTHORITY", session.xAuthority.c_str(), 1);
    }
    Desktop xwayland;
    xwayland.display = session.xDisplay;
    xwayland.x = XOpenDisplay(session.xDisplay.c_str());
    own ? setenv("XAUTHORITY", saved.c_str(), 1) : unsetenv("XAUTHORITY");
    if (!xwayland.x) {
        use(xwayland, Window(0));
        return;
    }
    use(xwayland, FindWindowOfProcess(xwayland, pid));
    XCloseDisplay(xwayland.x);
}

} // namespace

bool AskXClientToClose(NestedSession& session, pid_t pid)
{
    bool asked = false;
    WithXClientWindow(session, pid, [&](Desktop& xwayland, Window window) {
        if (window) {
            AskToClose(xwayland, window);
            asked = true;
        }
    });
    return asked;
}

Geometry XClientWindowGeometry(NestedSession& session, pid_t pid)
{
    Geometry geometry;
    WithXClientWindow(session, pid, [&](Desktop& xwayland, Window window) {
        if (window) {
            geometry = WindowGeometry(xwayland, window);
        }
    });
    return geometry;
}

// The X server's focus follows the pointer, which rests on the output; a
// focus set by hand makes weston take the keys held then for new presses.
void PressKeys(NestedSession& session, const std::vector<unsigned long>& keysyms)
{
    for (const unsigned long keysym : keysyms) {
        SetKey(session.desktop, keysym, true);
        Flush(session.desktop);
        std::this_thread::sleep_for(Milliseconds(50));
    }
    // A short press, as a hand's: on a loaded machine the release of a
    // longer one may reach the program after SDL's key repeat has begun
    // (500 ms), and a repeated F1 switches back.
    std::this_thread::sleep_for(Milliseconds(100));
    for (auto key = keysyms.rbegin(); key != keysyms.rend(); ++key) {
        SetKey(session.desktop, *key, false);
    }
    Flush(session.desktop);
}
