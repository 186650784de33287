#include "wayland_session.h"

#include "desktop.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const Milliseconds startBound(10000);
const Milliseconds toolBound(10000);
const int swayTries = 4;

// sway refuses to run as root; when the tests are root, the session is
// nobody's.
std::vector<std::string> AsSessionUser(const std::vector<std::string>& argv)
{
    if (geteuid() != 0) {
        return argv;
    }
    const passwd* nobody = getpwnam("nobody");
    if (!nobody) {
        throw std::runtime_error("no user nobody to run the Wayland session as");
    }
    // Changing the user clears the parent-death signal that Spawn set: set
    // it again, so that a crashed test leaves no session behind.
    std::vector<std::string> wrapped = {
        "setpriv", "--reuid=" + std::to_string(nobody->pw_uid),
        "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--pdeathsig=KILL", "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

void GiveToSessionUser(const std::string& path)
{
    if (geteuid() != 0) {
        return;
    }
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || chown(path.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
        throw std::runtime_error("cannot give " + path + " to the session's user");
    }
}

// With a session bus, as on a desktop: without one, SDL2 on an X display
// starts one of its own through dbus-launch, which would outlive the test.
std::vector<EnvChange> ClientEnvironment(const WaylandSession& session)
{
    return {{"XDG_RUNTIME_DIR", session.runtimeFolder},
            {"WAYLAND_DISPLAY", session.waylandDisplay},
            {"HOME", session.runtimeFolder},
            {"DBUS_SESSION_BUS_ADDRESS", session.busAddress}};
}

// Runs one of the session's tools to its end; its standard output, or
// nothing when it failed.
std::optional<std::string> RunTool(WaylandSession& session, const std::vector<std::string>& argv)
{
    Process tool = Spawn(argv, ClientEnvironment(session), session.folder);
    if (!WaitForExit(tool, toolBound)) {
        Stop(tool);
        return std::nullopt;
    }
    if (tool.status != 0) {
        return std::nullopt;
    }
    return ReadFile(tool.outputPath);
}

std::optional<std::string> AskSway(WaylandSession& session, const std::string& type)
{
    return RunTool(session, {"swaymsg", "--socket", session.ipcSocket, "--raw", "--type", type});
}

// The sockets that sway creates in its runtime folder once it listens.
void FindSockets(WaylandSession& session)
{
    DIR* folder = opendir(session.runtimeFolder.c_str());
    if (!folder) {
        return;
    }
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind("sway-ipc.", 0) == 0) {
            session.ipcSocket = session.runtimeFolder + "/" + name;
        } else if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos) {
            session.waylandDisplay = name;
        }
    }
    closedir(folder);
}

// Numbers that jq printed, a line's worth.
std::vector<long> Numbers(const std::string& line)
{
    std::istringstream fields(line);
    std::vector<long> numbers;
    long number;
    while (fields >> number) {
        numbers.push_back(number);
    }
    return numbers;
}

WaylandWindow AreaFromJq(WaylandSession& session, const std::string& json,
                         const std::string& filter, const std::vector<std::string>& args)
{
    const std::string file = session.folder + "/tree.json";
    std::ofstream(file) << json;
    std::vector<std::string> argv = {"jq", "-r"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(filter + " | \"\\(.rect.x) \\(.rect.y) \\(.rect.width) \\(.rect.height) "
                            "\\(.fullscreen_mode // 0)\"");
    argv.push_back(file);
    WaylandWindow window;
    const std::optional<std::string> found = RunTool(session, argv);
    const std::vector<long> numbers = found ? Numbers(*found) : std::vector<long>();
    if (numbers.size() == 5) {
        window.found = true;
        window.x = static_cast<int>(numbers[0]);
        window.y = static_cast<int>(numbers[1]);
        window.width = static_cast<int>(numbers[2]);
        window.height = static_cast<int>(numbers[3]);
        window.fullscreen = numbers[4] != 0;
    }
    return window;
}

// Starts sway and waits until it answers on its IPC socket; true once its
// Xwayland's display is known too, false when sway has none.
bool StartSway(WaylandSession& session, const std::string& config)
{
    session.ipcSocket.clear();
    session.waylandDisplay.clear();
    session.compositor = Spawn(AsSessionUser({"sway", "--config", config}),
                               {{"XDG_RUNTIME_DIR", session.runtimeFolder},
                                {"HOME", session.runtimeFolder},
                                {"WLR_BACKENDS", "headless"},
                                {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                {"WLR_RENDERER", "pixman"},
                                {"DISPLAY", std::nullopt},
                                {"WAYLAND_DISPLAY", std::nullopt},
                                {"SWAYSOCK", std::nullopt}},
                               session.folder);
    const bool listening = WaitUntil([&] {
        FindSockets(session);
        return (!session.ipcSocket.empty() && !session.waylandDisplay.empty() &&
                AskSway(session, "get_version")) ||
               !Running(session.compositor);
    }, startBound);
    if (!listening || !Running(session.compositor)) {
        throw std::runtime_error("sway did not start: " +
                                 ReadFile(session.compositor.errorPath));
    }
    // Xwayland's display is in sway's environment, which only its own
    // children see. It starts when the first X client connects.
    const std::string xDisplayFile = session.runtimeFolder + "/x-display";
    unlink(xDisplayFile.c_str());
    SwayCommand(session, "exec echo \"$DISPLAY\" > " + xDisplayFile);
    std::string text;
    WaitUntil([&] {
        text = ReadFile(xDisplayFile);
        return !text.empty() && text.back() == '\n';
    }, startBound);
    session.xDisplay = text.size() > 1 ? text.substr(0, text.size() - 1) : "";
    session.xSocket = RecordDisplaySocket(session.xDisplay, session.compositor.pid);
    return !session.xDisplay.empty();
}

// A keyboard on the seat from the start, as a desktop has one. The headless
// backend has none, and wtype's keyboard for each key would be the seat's
// only one: a client binds a keyboard only once it has read that the seat
// has one, and under load the program read it after wtype had pressed (the
// key reached nobody). Kept on the seat, the keyboard the program binds as
// it starts gets every later key, each with its keymap first.
void AddSeatKeyboard(WaylandSession& session)
{
    session.keyboard = Spawn({"wtype", "-s", "86400000"}, ClientEnvironment(session),
                             session.folder);
    const bool added = WaitUntil([&] {
        const std::optional<std::string> inputs = AskSway(session, "get_inputs");
        return (inputs && inputs->find("\"keyboard\"") != std::string::npos) ||
               !Running(session.keyboard);
    }, startBound);
    if (!added || !Running(session.keyboard)) {
        throw std::runtime_error("wtype gave the seat no keyboard: " +
                                 ReadFile(session.keyboard.errorPath));
    }
}

} // namespace

void StartWaylandSession(WaylandSession& session)
{
    session.folder = MakeScratchFolder();
    // The session's user reads its configuration here and keeps its
    // runtime folder inside.
    chmod(session.folder.c_str(), 0755);
    session.runtimeFolder = session.folder + "/runtime";
    if (mkdir(session.runtimeFolder.c_str(), 0700) != 0) {
        throw std::runtime_error("cannot make " + session.runtimeFolder);
    }
    GiveToSessionUser(session.runtimeFolder);
    session.busAddress = StartBus(session.sessionBus, AsSessionUser({}), session.runtimeFolder,
                                  session.folder);

    // No key bindings, so that every key reaches the program; windows float
    // at the size they ask for, without borders, so that the program's own
    // size is the window's. Matched by their shell, known when they map: a
    // title can come later, and sway would tile the window until then.
    const std::string config = session.folder + "/sway-config";
    std::ofstream(config) << "default_border none\n"
                             "default_floating_border none\n"
                             "for_window [shell=\".*\"] floating enable\n"
                             "focus_follows_mouse no\n"
                             "xwayland enable\n"
                          << "output * resolution " << session.outputSize << " scale "
                          << session.scale << "\n";
    chmod(config.c_str(), 0644);
    // wlroots' Xwayland looks only at displays :0 to :32; on a machine busy
    // with other X servers it may find none free, and a later sway may.
    for (int attempt = 1; !StartSway(session, config); ++attempt) {
        if (attempt == swayTries) {
            throw std::runtime_error("sway gave no X display: " +
                                     ReadFile(session.compositor.errorPath));
        }
        Stop(session.compositor);
    }
    AddSeatKeyboard(session);
}

void StopWaylandSession(WaylandSession& session)
{
    Stop(session.keyboard);
    Stop(session.compositor);
    // wlroots listens for Xwayland itself: killed, sway leaves the socket.
    RemoveLeftovers(session.xSocket);
    Stop(session.sessionBus);
    if (!session.folder.empty()) {
        RemoveFolder(session.folder);
        session.folder.clear();
    }
}

void KillCompositor(WaylandSession& session, int signal)
{
    if (Running(session.compositor)) {
        SignalProcess(session.compositor.pid, signal);
    }
}

Process SpawnInSession(WaylandSession& session, const std::vector<std::string>& argv,
                       const std::vector<EnvChange>& env)
{
    std::vector<EnvChange> all = ClientEnvironment(session);
    all.insert(all.end(), env.begin(), env.end());
    return Spawn(AsSessionUser(argv), all, session.folder);
}

WaylandWindow FindWaylandWindow(WaylandSession& session, const std::string& title)
{
    const std::optional<std::string> tree = AskSway(session, "get_tree");
    if (!tree) {
        return WaylandWindow();
    }
    return AreaFromJq(session, *tree,
                      "[.. | objects | select(.name? == $title and .rect?)] | .[0] // empty",
                      {"--arg", "title", title});
}

WaylandWindow OutputArea(WaylandSession& session)
{
    const std::optional<std::string> outputs = AskSway(session, "get_outputs");
    if (!outputs) {
        return WaylandWindow();
    }
    return AreaFromJq(session, *outputs, ".[0] // empty", {});
}

bool SwayCommand(WaylandSession& session, const std::string& command)
{
    const std::optional<std::string> answer = RunTool(
        session, {"swaymsg", "--socket", session.ipcSocket, "--raw", "--", command});
    return answer && answer->find("\"success\": false") == std::string::npos &&
           answer->find("\"success\":false") == std::string::npos;
}

Picture CaptureArea(WaylandSession& session, const WaylandWindow& area)
{
    Picture picture;
    const std::string file = session.folder + "/capture.ppm";
    const std::string geometry = std::to_string(area.x) + "," + std::to_string(area.y) + " " +
                                 std::to_string(area.width) + "x" + std::to_string(area.height);
    // At the output's own scale, so that every pixel it shows is read.
    std::ostringstream scale;
    scale << session.scale;
    if (!RunTool(session, {"grim", "-t", "ppm", "-s", scale.str(), "-g", geometry, file})) {
        return picture;
    }
    // Binary PPM: "P6", width, height, maximum value, one blank, then RGB.
    std::istringstream image(ReadFile(file));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    image >> magic >> width >> height >> maximum;
    image.get();
    const std::string bytes((std::istreambuf_iterator<char>(image)),
                            std::istreambuf_iterator<char>());
    // A fractional scale rounds the area's pixels either way.
    if (magic != "P6" || std::abs(width - area.width * session.scale) > 1 ||
        std::abs(height - area.height * session.scale) > 1 || maximum != 255 ||
        bytes.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
        return picture;
    }
    picture.width = width;
    picture.height = height;
    picture.pixels.reserve(bytes.size() / 3);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const auto channel = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
        picture.pixels.push_back(channel(i) << 16 | channel(i + 1) << 8 | channel(i + 2));
    }
    return picture;
}

bool AreaAllBlack(WaylandSession& session, const WaylandWindow& area)
{
    const Picture picture = CaptureArea(session, area);
    return !picture.pixels.empty() &&
           std::all_of(picture.pixels.begin(), picture.pixels.end(),
                       [](unsigned long pixel) { return pixel == 0; });
}

void TypeKey(WaylandSession& session, const std::string& key, Milliseconds hold)
{
    // A keyboard of its own, which the seat makes its active one at its first
    // key: the program's keyboard gets its keymap before the key. The pause
    // lets sway take the new keyboard before it presses.
    RunTool(session, {"wtype", "-s", "400", "-P", key, "-s", std::to_string(hold.count()),
                      "-p", key});
}
