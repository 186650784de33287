/*
 * Starts one program on a seat's desktop, waits for its window and its counted frames, minimises
 * it to measure its idle cost, then ends it and reads its figures. Two sources fill a Run: the
 * driver samples the live process for CPU time, wake-ups and memory, while frame counts and phase
 * stamps come from a report named by BENCH_SWAP_LOG, read after the process has ended. Core
 * affinity is state of the calling thread, set to the program's cores just before a spawn and to
 * the server's just after. A failure at any stage ends up in Run::error, with the program's stderr
 * where it was stopped early.
 */
#include "bench_run.h"

#include <sched.h>

#include <cstdio>
#include <csignal>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>
#include <unistd.h>

namespace {

// Monotonic time is shared by all processes on the machine, so a moment taken here can be
// subtracted from one stamped inside the measured program.
double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now); // the clock the swap counter stamps with
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Reads pairs of a word and a number up to the first that does not parse. A file that cannot be
// opened gives an empty map, and a repeated key keeps its last value.
std::map<std::string, double> ReadReport(const std::string& path)
{
    std::map<std::string, double> values;
    std::ifstream file(path);
    std::string key;
    double value;
    while (file >> key >> value) {
        values[key] = value;
    }
    return values;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

Milliseconds Seconds(double seconds)
{
    return Milliseconds(static_cast<long>(seconds * 1000));
}

// A stamp the program did not make counts as made at the one before.
void SplitIntoPhases(Run& run, const std::map<std::string, double>& report, double started)
{
    // With the start at 10.0, main_entered at 10.2, no toolkit_started and window_made at 10.5,
    // loading is 200 ms, the toolkit 0 and the window 300: a missing stamp's time falls to the
    // next phase, and no phase up to the window is negative.
    const auto at = [&](const char* key, double before) {
        const auto found = report.find(key);
        return found == report.end() || found->second < before ? before : found->second;
    };
    const double main = at("main_entered", started);
    const double toolkit = at("toolkit_started", main);
    const double window = at("window_made", toolkit);
    run.loadingMs = (main - started) * 1000.0;
    run.toolkitMs = (toolkit - main) * 1000.0;
    run.windowMs = (window - toolkit) * 1000.0;
    // A duration, unlike the other stamps, hence the floor of 0. It is taken off the last phase: a
    // first swap 80 ms after the window with 20 ms of glewInit leaves 60.
    run.glewMs = at("glew_seconds", 0) * 1000.0;
    run.firstSwapMs = (report.at("first_swap") - window) * 1000.0 - run.glewMs;
}

std::vector<EnvChange> Environment(const Seat& seat, const Program& program,
                                   const Settings& settings, const std::string& log)
{
    std::vector<EnvChange> env = {
        {"DISPLAY", seat.desktop.display},
        {"LD_PRELOAD", settings.stamp},
        {"BENCH_SWAP_LOG", log},
        {"BENCH_SKIP", std::to_string(settings.skip)},
        {"BENCH_WINDOW", std::to_string(settings.window)},
        {"BENCH_SLICE", std::to_string(sliceSeconds)},
    };
    env.insert(env.end(), program.env.begin(), program.env.end());
    // Appended after the program's own changes, which may hold a removal of this same variable.
    if (program.withBus) {
        env.push_back({"DBUS_SESSION_BUS_ADDRESS", seat.bus});
    }
    // Mesa's llvmpipe starts a drawing thread for each core the program may
    // use: one fewer leaves the program's own thread a core of its own too,
    // rather than one thread more than cores, put wherever the scheduler
    // puts it.
    if (!seat.programCores.empty()) {
        // Four cores give 3 drawing threads; a single core gives 0, with which llvmpipe draws in
        // the program's own thread. The check for empty also keeps the unsigned subtraction from
        // wrapping.
        env.push_back({"LP_NUM_THREADS", std::to_string(seat.programCores.size() - 1)});
    }
    return env;
}

// Minimised: its wake-ups and CPU time over the idle time.
bool MeasureMinimised(Desktop& desktop, Window window, pid_t pid, const Settings& settings,
                      Run& run)
{
    Iconify(desktop, window);
    if (!WaitUntil([&] { return WindowState(desktop, window) == iconicState; },
                   Milliseconds(5000))) {
        return false;
    }
    std::this_thread::sleep_for(Milliseconds(500)); // the program hears of it
    // Both counters run from the process's start, so only their growth over the idle time counts:
    // 120 switches in 2 s are 60 wake-ups per second.
    const double cpuBefore = CpuSeconds(pid);
    const long wakeUpsBefore = VoluntaryContextSwitches(pid);
    std::this_thread::sleep_for(Seconds(settings.idle));
    run.idleCpuPerSecond = (CpuSeconds(pid) - cpuBefore) / settings.idle;
    run.idleWakeUpsPerSecond =
        static_cast<double>(VoluntaryContextSwitches(pid) - wakeUpsBefore) / settings.idle;
    run.peakMegabytes = static_cast<double>(PeakResidentKilobytes(pid)) / 1024.0;
    return true;
}

void ReadFrames(Run& run, const std::string& log, double started)
{
    const auto report = ReadReport(log);
    // Checked first because SplitIntoPhases reads first_swap with at(), which throws on a missing
    // key.
    if (!report.count("first_swap") || report.at("first_swap") < 0) {
        run.error = "no frame was presented";
        return;
    }
    run.firstFrameMs = (report.at("first_swap") - started) * 1000.0;
    run.fps = report.at("window_frames") / report.at("window_seconds");
    SplitIntoPhases(run, report, started);
    const std::string slice = "slice_";
    for (const auto& [key, value] : report) {
        // The key "slice_1234" gives slice number 1234.
        if (key.compare(0, slice.size(), slice) == 0) {
            run.slices[std::stol(key.substr(slice.size()))] = static_cast<long>(value);
        }
    }
}

} // namespace

void PinTo(const std::vector<int>& cores)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int core : cores) {
        CPU_SET(core, &set);
    }
    // 0 means the calling thread, so the driver's other threads keep their own cores.
    sched_setaffinity(0, sizeof set, &set);
}

namespace {

bool RunSeatScript(Seat& seat, const Settings& settings, const char* step)
{
    if (settings.seatScript.empty()) {
        return true;
    }
    // Pinned before the spawn, since a child inherits its parent's affinity.
    if (!seat.programCores.empty()) {
        PinTo(seat.programCores);
    }
    Process script = Spawn({settings.seatScript, step}, {{"DISPLAY", seat.desktop.display}},
                           seat.desktop.folder);
    if (!seat.serverCores.empty()) {
        PinTo(seat.serverCores);
    }
    if (!WaitForExit(script, Milliseconds(60000)) || script.status != 0) {
        Stop(script);
        std::cerr << settings.seatScript << " " << step << " failed: "
                  << ReadFile(script.errorPath) << "\n";
        return false;
    }
    return true;
}

} // namespace

bool PrepareSeat(Seat& seat, const Settings& settings)
{
    return RunSeatScript(seat, settings, "start");
}

void ReleaseSeat(Seat& seat, const Settings& settings)
{
    RunSeatScript(seat, settings, "stop");
}

Run Measure(Seat& seat, const Program& program, const Settings& settings, int serial)
{
    Run run;
    Desktop& desktop = seat.desktop;
    // The serial must differ between runs on one desktop: a ".window" file left by an earlier run
    // would end the wait for frames at once.
    const std::string log = desktop.folder + "/swaps-" + std::to_string(serial);
    const auto env = Environment(seat, program, settings, log);
    if (!seat.programCores.empty()) {
        PinTo(seat.programCores);
    }
    // Taken right before the spawn, so the first frame's time includes starting the process, and
    // the seat script's own start where there is one.
    const double started = Now();
    Process process = Spawn(settings.seatScript.empty()
                                ? std::vector<std::string>{program.path}
                                : std::vector<std::string>{settings.seatScript, "run", program.path},
                            env, desktop.folder);
    if (!seat.serverCores.empty()) {
        PinTo(seat.serverCores); // the driver's own work stays off the program's cores
    }
    Window window = 0;
    const auto fail = [&](const std::string& why) {
        Stop(process);
        run.error = why + "; stderr: " + ReadFile(process.errorPath);
        return run;
    };
    // The wait also ends when the process dies, so a crash does not cost the full 20 seconds; the
    // second Running check then tells it from success.
    if (!WaitUntil([&] {
            window = FindWindowNamed(desktop, program.caption);
            return (window && WindowGeometry(desktop, window).viewable) || !Running(process);
        }, Milliseconds(20000)) || !Running(process)) {
        return fail("no window");
    }
    // With the default skip of 0.5 s and window of 2 s, this allows 22.5 s.
    if (!WaitUntil([&] { return Exists(log + ".window") || !Running(process); },
                   Seconds(settings.skip + settings.window + 20)) || !Running(process)) {
        return fail("frames were not counted");
    }
    if (!MeasureMinimised(desktop, window, process.pid, settings, run)) {
        return fail("not minimised");
    }
    // Shown again before it is told to end: a program asleep in its event
    // wait need not notice a signal.
    Activate(desktop, window);
    WaitUntil([&] { return WindowState(desktop, window) == normalState; }, Milliseconds(5000));
    SignalProcess(process.pid, SIGTERM);
    if (!WaitForExit(process, Milliseconds(10000))) {
        return fail("did not end on SIGTERM");
    }
    // Read only once the process has ended. An error set here leaves the idle figures in the run,
    // so readers must check error first.
    ReadFrames(run, log, started);
    return run;
}

std::string Describe(const Run& run)
{
    if (!run.error.empty()) {
        return "FAILED: " + run.error;
    }
    char text[96];
    snprintf(text, sizeof text, "%.0f fps, first frame %.0f ms", run.fps, run.firstFrameMs);
    return text;
}
