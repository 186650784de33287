#include "on_desktop.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

std::string programPath;
std::string library = "installed";
std::string libraryPath;
std::string leakSuppressions;
bool leakCheck = true;
WindowManagerProgram windowManagerProgram = WindowManagerProgram::openbox;

const Milliseconds windowBound(15000);
const Milliseconds changeBound(10000);
const Milliseconds exitBound(10000);
// The program hears of a lost X server at once (a read of end of file on
// its connection) and ends; what takes time under load is being scheduled
// and reaped. Measured on 15 cores with 12 busy loops beside, 2,080 kills
// with vantrel minimised and not, on both libraries: at a load of 20 to 34,
// median 20 to 40 ms, 99th percentile 0.2 to 0.41 s, slowest 1.19 s; at a
// load of 42 to 63, median 24 to 53 ms, 99th percentile 0.43 to 0.91 s,
// slowest 2.18 s. In whole-suite runs at twice as many jobs as cores, one
// end in 1,500 took 2.03 s; with the sanitizer and web suites looping on
// the other cores beside, and each program drawing on llvmpipe's threads
// on every core, the slowest ends were 5.3 s, and 6.4 s for a sanitizer
// build. A program deaf to the loss never ends by itself: 10 s fails it and
// spares a loaded machine.
const Milliseconds lostServerBound(10000);
std::string caption = "Vantrel 0";
bool captionChanges = false;
bool quiet = false;
int firstWidth = 640;
int firstHeight = 480;
std::vector<std::string> programArguments;
std::vector<std::string> declaredPicture;
std::vector<std::string> launcher;
SizeLimits sizeLimits;
bool printsNothing = false;
bool takesNoOptions = false;

const std::vector<std::string> diagnosticLines = {
    "Unable to open SDL: ",        "Unable to Enable Key Repeat: ",
    "Unable to open screen surface: ", "Can't init GL: ",
    "App init failed: ",           "SDL_QUIT event can't be pushed: ",
    "Unable to toggle fullscreen: ",
};

bool SizeLimited()
{
    const SizeLimits& l = sizeLimits;
    return l.minWidth > 0 || l.minHeight > 0 || l.maxWidth > 0 || l.maxHeight > 0 ||
           l.aspectWidth > 0;
}

std::pair<int, int> WithinSizeLimits(int width, int height)
{
    const SizeLimits& l = sizeLimits;
    const auto within = [](int size, int least, int most) {
        return std::min(std::max(size, least), most > 0 ? most : size);
    };
    return {within(width, l.minWidth, l.maxWidth), within(height, l.minHeight, l.maxHeight)};
}

bool KeepsSizeLimits(int width, int height)
{
    if (WithinSizeLimits(width, height) != std::make_pair(width, height)) {
        return false;
    }
    const long long across = sizeLimits.aspectWidth;
    const long long up = sizeLimits.aspectHeight;
    // Whichever side a window manager or the program derives from the
    // other, rounded.
    return across <= 0 || std::llabs(width * up - height * across) < std::max(across, up);
}

bool ReadSizeLimit(const std::string& option)
{
    const size_t equals = option.find('=');
    const std::string name = option.substr(0, equals);
    const char* value = equals == std::string::npos ? "" : option.c_str() + equals + 1;
    SizeLimits& l = sizeLimits;
    char end = 0;
    if (name == "--min-size") {
        return sscanf(value, "%dx%d%c", &l.minWidth, &l.minHeight, &end) == 2;
    }
    if (name == "--max-size") {
        return sscanf(value, "%dx%d%c", &l.maxWidth, &l.maxHeight, &end) == 2;
    }
    return name == "--aspect-ratio" &&
           sscanf(value, "%d:%d%c", &l.aspectWidth, &l.aspectHeight, &end) == 2;
}

int LinesBeginningWith(const Process& program, const std::string& beginning)
{
    std::istringstream output(ReadFile(program.outputPath));
    int count = 0;
    for (std::string line; std::getline(output, line);) {
        count += line.rfind(beginning, 0) == 0 ? 1 : 0;
    }
    return count;
}

void ExpectNoDiagnosticLine(const Process& program)
{
    const std::string output = ReadFile(program.outputPath);
    if (printsNothing) {
        EXPECT_EQ(output, "");
        return;
    }
    for (const std::string& beginning : diagnosticLines) {
        EXPECT_EQ(LinesBeginningWith(program, beginning), 0) << output;
    }
}

std::vector<std::string> ProgramCommand()
{
    std::vector<std::string> command = launcher;
    command.push_back(programPath);
    command.insert(command.end(), programArguments.begin(), programArguments.end());
    return command;
}

bool Sanitized()
{
    return !leakSuppressions.empty() || !leakCheck;
}

std::vector<EnvChange> ProgramRuntime()
{
    std::vector<EnvChange> runtime;
    if (!libraryPath.empty()) {
        runtime.push_back({"LD_LIBRARY_PATH", libraryPath});
    }
    if (!leakSuppressions.empty()) {
        // Full stacks, so that suppressions can name the libraries' own frames.
        runtime.push_back({"ASAN_OPTIONS", "fast_unwind_on_malloc=0"});
        runtime.push_back(
            {"LSAN_OPTIONS", "suppressions=" + leakSuppressions + ":print_suppressions=0"});
        runtime.push_back({"UBSAN_OPTIONS", "print_stacktrace=1"});
    } else if (!leakCheck) {
        runtime.push_back({"ASAN_OPTIONS", "detect_leaks=0"});
        runtime.push_back({"UBSAN_OPTIONS", "print_stacktrace=1"});
    }
    return runtime;
}

void OnDesktop::SetUp()
{
    const DesktopOptions options = Options();
    const char* manager = options.windowManager ? WindowManagerName(options.program) : "none";
    std::cout << "SDL 1.2 library: " << library << "; window manager: " << manager << std::endl;
    RecordProperty("sdl_library", library);
    RecordProperty("window_manager", manager);
    ASSERT_FALSE(programPath.empty()) << "no --program given";
    windowManager = options.windowManager;
    // Whatever the program leaves running (a bus libdbus started for the
    // display, say) comes to the test, which ends it.
    AdoptOrphans();
    StartDesktop(desktop, options);
}

void OnDesktop::TearDown()
{
    if (HasFailure() && program.pid > 0) {
        std::cout << "program stdout:\n" << ReadFile(program.outputPath)
                  << "program stderr:\n" << ReadFile(program.errorPath) << std::endl;
        // A window that never came may be the desktop's doing.
        for (Process* part : {&desktop.windowManager, &desktop.server}) {
            if (part->pid > 0) {
                std::cout << (part == &desktop.server ? "X server" : "window manager")
                          << (Running(*part) ? " (running)" : " (ended)") << " stderr:\n"
                          << ReadFile(part->errorPath) << std::endl;
            }
        }
    }
    Stop(program);
    StopDesktop(desktop);
    EndOrphans();
}

DesktopOptions OnDesktop::Options()
{
    DesktopOptions options;
    options.program = windowManagerProgram;
    return options;
}

void OnDesktop::Launch(const std::vector<std::string>& arguments, std::vector<EnvChange> env)
{
    std::vector<std::string> argv = ProgramCommand();
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<EnvChange> all = {
        {"DISPLAY", desktop.display},
        {"SDL_VIDEODRIVER", std::nullopt},
        {"SDL12COMPAT_OPENGL_SCALING", std::nullopt},
        {"WAYLAND_DISPLAY", std::nullopt},
    };
    const std::vector<EnvChange> runtime = ProgramRuntime();
    all.insert(all.end(), runtime.begin(), runtime.end());
    all.insert(all.end(), env.begin(), env.end());
    program = Spawn(argv, all, desktop.folder, -1, closedStreams);
}

std::string OnDesktop::TestFolder()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        throw std::runtime_error("cannot read /proc/self/exe");
    }
    const std::string exe(self, static_cast<size_t>(length));
    return exe.substr(0, exe.rfind('/'));
}

void OnDesktop::LaunchPreloading(const std::string& name, std::vector<EnvChange> env,
                                 const std::vector<std::string>& arguments)
{
    env.push_back({"LD_PRELOAD", TestFolder() + "/" + name});
    // The sanitizer's runtime is not first in line then, and may not be.
    if (!leakSuppressions.empty()) {
        env.push_back({"ASAN_OPTIONS", "fast_unwind_on_malloc=0:verify_asan_link_order=0"});
    } else if (!leakCheck) {
        env.push_back({"ASAN_OPTIONS", "detect_leaks=0:verify_asan_link_order=0"});
    }
    Launch(arguments, env);
}

void OnDesktop::LaunchWatchingTeardown()
{
    LaunchPreloading("libteardown_witness.so");
}

void OnDesktop::LaunchWithSlowFrames()
{
    LaunchPreloading("libslow_frames.so");
}

Window OnDesktop::AwaitWindow()
{
    Window window = 0;
    bool setUp = false;
    WaitUntil([&] {
        window = FindWindowOfProcess(desktop, program.pid);
        // The skeleton captions the window last, once it is set up: a window
        // input reaches earlier may miss it (a minimise under mutter, say).
        // The caption is two properties, WM_NAME first: a window destroyed
        // between them is destroyed while the program still opens it.
        setUp = window && WindowGeometry(desktop, window).viewable &&
                !WindowName(desktop, window).empty() && !WindowUtf8Name(desktop, window).empty();
        return setUp || !Running(program);
    }, windowBound);
    // A window shown by a program that then ended unfinished is none.
    return setUp ? window : 0;
}

void OnDesktop::ExpectDeclaredCaption(Window window)
{
    if (!captionChanges) {
        EXPECT_EQ(WindowName(desktop, window), caption);
    }
}

void OnDesktop::Focus(Window window)
{
    if (!windowManager) {
        GiveInputFocus(desktop, window);
        return;
    }
    Activate(desktop, window);
    ASSERT_TRUE(WaitUntil([&] { return ActiveWindow(desktop) == window; }, changeBound))
        << "the window manager did not activate the window";
}

void OnDesktop::ExpectF1SwitchesToFullscreenAndBack(Window window, Milliseconds hold)
{
    Focus(window);
    PressKey(desktop, XK_F1, hold);
    EXPECT_TRUE(WaitUntil([&] { return CoversTheScreen(); }, changeBound))
        << "the program does not cover the screen after F1";
    ASSERT_TRUE(Running(program));

    PressKey(desktop, XK_F1, hold);
    EXPECT_TRUE(WaitUntil([&] {
        const Geometry geometry = WindowGeometry(desktop, window);
        return geometry.viewable && geometry.width == firstWidth &&
               geometry.height == firstHeight && !CoversTheScreen();
    }, changeBound)) << "the " << firstWidth << "x" << firstHeight
                     << " window is not back after the second F1";
    ASSERT_TRUE(Running(program));

    Focus(window);
    PressKey(desktop, XK_Escape, hold);
    ExpectQuitsCleanly();
}

void ExpectEndedCleanly(const Process& program)
{
    EXPECT_EQ(program.status, 0);
    ExpectNoDiagnosticLine(program);
    if (quiet) {
        EXPECT_EQ(ReadFile(program.errorPath), "") << "written on standard error";
    }
}

void OnDesktop::ExpectQuitsCleanly()
{
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    ExpectEndedCleanly(program);
}

void OnDesktop::ExpectEndsPromptlyWhenTheXServerDies()
{
    KillServer(desktop);
    const auto killed = std::chrono::steady_clock::now();
    // Waited for longer than the bound, so that a failure tells a program
    // that never heard of the loss from one slow to end on a loaded machine.
    const Milliseconds wait = 2 * lostServerBound;
    ASSERT_TRUE(WaitForExit(program, wait))
        << "still running " << wait.count() << " ms after the X server died, "
        << CpuSeconds(program.pid) << " CPU seconds used";
    const auto taken =
        std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now() - killed);
    std::cout << "ended " << taken.count() << " ms after the X server was killed" << std::endl;
    EXPECT_LE(taken, lostServerBound) << "ended only " << taken.count()
                                      << " ms after the X server died";
    EXPECT_EQ(program.status, 1) << "signal " << program.signal;
}

void OnDesktop::ExpectFailsWithOneLine(const std::string& beginning)
{
    ASSERT_TRUE(WaitForExit(program, exitBound)) << "the program did not end";
    EXPECT_EQ(program.status, 1);
    const std::string output = ReadFile(program.outputPath);
    EXPECT_EQ(LinesBeginningWith(program, beginning), 1) << output;
    if (printsNothing) {
        EXPECT_EQ(output.rfind(beginning, 0), 0u) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << output;
    }
    EXPECT_FALSE(FindWindowOfProcess(desktop, program.pid));
}

bool OnDesktop::CoversTheScreen()
{
    return !ShowsDesktop(desktop);
}

bool OnDesktop::FollowedTo(Window window, int width, int height)
{
    const Geometry geometry = WindowGeometry(desktop, window);
    if (geometry.width != width || geometry.height != height) {
        return false;
    }
    for (const Geometry& child : ChildGeometries(desktop, window)) {
        if (child.width != width || child.height != height) {
            return false;
        }
    }
    return true;
}

void OnDesktop::ExpectKeepsSizeLimitsResizedTo(Window window, int width, int height)
{
    Resize(desktop, window, width, height);
    // Where no window manager runs, the server gives the window that size
    // at once, and the program puts it back.
    Geometry geometry;
    const auto kept = [&] {
        geometry = WindowGeometry(desktop, window);
        return KeepsSizeLimits(geometry.width, geometry.height);
    };
    const auto said = [&] {
        return "asked for " + std::to_string(width) + "x" + std::to_string(height) +
               ", the window is " + std::to_string(geometry.width) + "x" +
               std::to_string(geometry.height);
    };
    EXPECT_TRUE(WaitUntil(kept, changeBound)) << said() << ", outside its size limits or shape";
    // A window manager that lets it go does so at once: a moment is enough.
    EXPECT_FALSE(WaitUntil([&] { return !kept(); }, Milliseconds(1000)))
        << said() << ", outside its size limits or shape";
    EXPECT_TRUE(WaitUntil([&] {
        return kept() && FollowedTo(window, geometry.width, geometry.height) &&
               DrawnAllOver(window);
    }, changeBound)) << said() << ", not drawn all over, or its drawable is another size";
}

bool OnDesktop::DrawnAllOver(Window window)
{
    const Picture picture = Capture(desktop, window);
    return !picture.pixels.empty() &&
           std::find(picture.pixels.begin(), picture.pixels.end(), undrawn) == picture.pixels.end();
}

bool OnDesktop::Minimise(Window window)
{
    Iconify(desktop, window);
    return WaitUntil([&] { return WindowState(desktop, window) == iconicState; }, changeBound);
}

double OnDesktop::CpuOver(Milliseconds interval)
{
    const double before = CpuSeconds(program.pid);
    std::this_thread::sleep_for(interval);
    return CpuSeconds(program.pid) - before;
}

std::string OnDesktop::PathWithProgram(const std::string& name, const std::string& script)
{
    const std::string bin = desktop.folder + "/bin";
    if (mkdir(bin.c_str(), 0755) != 0 && errno != EEXIST) {
        throw std::runtime_error("cannot make " + bin);
    }
    std::ofstream(bin + "/" + name) << script;
    if (chmod((bin + "/" + name).c_str(), 0755) != 0) {
        throw std::runtime_error("cannot make " + bin + "/" + name + " executable");
    }
    const char* path = getenv("PATH");
    return bin + ":" + (path ? path : "/usr/bin:/bin");
}

bool OnDesktop::OnSdl2()
{
    return library.rfind("compat", 0) == 0;
}
