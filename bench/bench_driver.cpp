// Measures vantrel on each SDL 1.2 library against the platform's limit (a
// plain GLX program) and two peers (SDL2, GLFW), on a virtual desktop.
// Runs are interleaved with runs of the reference, and every figure is also
// given as a ratio to the reference runs on either side.
#include "desktop.h"
#include "process.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Program {
    std::string name;    // in the table
    std::string caption; // its window's WM_NAME
    std::string path;
    std::vector<EnvChange> env;
};

struct Settings {
    int rounds = 7;
    double skip = 0.5;   // seconds after the first frame before frames count
    double window = 3.0; // seconds of counted frames
    double idle = 5.0;   // seconds measured while minimised
    std::string stamp;   // the preloaded swap counter
    std::string out = "."; // where the table and the chart go
    bool chart = true;
    bool withBus = true, withoutBus = true; // the session bus variants to run
};

struct Run {
    std::string error; // empty when the run succeeded
    double fps = 0;
    double firstFrameMs = 0;
    double idleCpuPerSecond = 0;  // CPU seconds per second minimised
    double idleWakeUpsPerSecond = 0;
    double peakMegabytes = 0;
    // The phases of the first frame, from exec: to main, to the toolkit's
    // start, to the window and its context, glewInit, and on to the first
    // frame (the window's mapping and the first swap).
    double loadingMs = 0, toolkitMs = 0, windowMs = 0, glewMs = 0, firstSwapMs = 0;
};

double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now); // the clock the swap counter stamps with
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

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
    run.glewMs = at("glew_seconds", 0) * 1000.0;
    run.firstSwapMs = (report.at("first_swap") - window) * 1000.0 - run.glewMs;
}

Run Measure(Desktop& desktop, const Program& program, const Settings& settings, int serial)
{
    Run run;
    const std::string log = desktop.folder + "/swaps-" + std::to_string(serial);
    std::vector<EnvChange> env = {
        {"DISPLAY", desktop.display},
        {"LD_PRELOAD", settings.stamp},
        {"BENCH_SWAP_LOG", log},
        {"BENCH_SKIP", std::to_string(settings.skip)},
        {"BENCH_WINDOW", std::to_string(settings.window)},
    };
    env.insert(env.end(), program.env.begin(), program.env.end());

    const double started = Now();
    Process process = Spawn({program.path}, env, desktop.folder);
    Window window = 0;
    const auto fail = [&](const std::string& why) {
        Stop(process);
        run.error = why + "; stderr: " + ReadFile(process.errorPath);
        return run;
    };
    if (!WaitUntil([&] {
            window = FindWindowNamed(desktop, program.caption);
            return (window && WindowGeometry(desktop, window).viewable) || !Running(process);
        }, Milliseconds(20000)) || !Running(process)) {
        return fail("no window");
    }
    if (!WaitUntil([&] { return Exists(log + ".window") || !Running(process); },
                   Seconds(settings.skip + settings.window + 20)) || !Running(process)) {
        return fail("frames were not counted");
    }

    Iconify(desktop, window);
    if (!WaitUntil([&] { return WindowState(desktop, window) == iconicState; },
                   Milliseconds(5000))) {
        return fail("not minimised");
    }
    std::this_thread::sleep_for(Milliseconds(500)); // the program hears of it
    const double cpuBefore = CpuSeconds(process.pid);
    const long wakeUpsBefore = VoluntaryContextSwitches(process.pid);
    std::this_thread::sleep_for(Seconds(settings.idle));
    run.idleCpuPerSecond = (CpuSeconds(process.pid) - cpuBefore) / settings.idle;
    run.idleWakeUpsPerSecond =
        static_cast<double>(VoluntaryContextSwitches(process.pid) - wakeUpsBefore) / settings.idle;
    run.peakMegabytes = static_cast<double>(PeakResidentKilobytes(process.pid)) / 1024.0;

    // Shown again before it is told to end: a program asleep in its event
    // wait need not notice a signal.
    Activate(desktop, window);
    WaitUntil([&] { return WindowState(desktop, window) == normalState; }, Milliseconds(5000));
    SignalProcess(process.pid, SIGTERM);
    if (!WaitForExit(process, Milliseconds(10000))) {
        return fail("did not end on SIGTERM");
    }
    const auto report = ReadReport(log);
    if (!report.count("first_swap") || report.at("first_swap") < 0) {
        run.error = "no frame was presented";
        return run;
    }
    run.firstFrameMs = (report.at("first_swap") - started) * 1000.0;
    run.fps = report.at("window_frames") / report.at("window_seconds");
    SplitIntoPhases(run, report, started);
    return run;
}

struct Summary {
    double median = 0, low = 0, high = 0;
};

Summary Summarise(std::vector<double> values)
{
    Summary summary;
    if (values.empty()) {
        return summary;
    }
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    summary.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    summary.low = values.front();
    summary.high = values.back();
    return summary;
}

std::string Format(const char* pattern, double a, double b = 0, double c = 0)
{
    char text[128];
    snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::string Spread(const Summary& s, const char* number)
{
    const std::string pattern = std::string(number) + " (" + number + "–" + number + ")";
    return Format(pattern.c_str(), s.median, s.low, s.high);
}

using Figure = double Run::*;

// Each run's figure over the same round's reference.
std::vector<double> Ratios(const std::vector<Run>& runs, const std::vector<Run>& reference,
                           Figure figure)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < runs.size() && i < reference.size(); ++i) {
        if (runs[i].error.empty() && reference[i].error.empty() && reference[i].*figure > 0) {
            ratios.push_back(runs[i].*figure / reference[i].*figure);
        }
    }
    return ratios;
}

std::vector<double> Values(const std::vector<Run>& runs, Figure figure)
{
    std::vector<double> values;
    for (const Run& run : runs) {
        if (run.error.empty()) {
            values.push_back(run.*figure);
        }
    }
    return values;
}

// Where each program's first frame goes: the median of each phase.
std::string PhaseTable(const std::vector<Program>& programs,
                       const std::vector<std::vector<Run>>& runs)
{
    std::ostringstream table;
    table << "| program | library loading | toolkit start | GL and window | glewInit"
          << " | map and first swap | first frame |\n|---|---|---|---|---|---|---|\n";
    for (size_t p = 0; p < programs.size(); ++p) {
        table << "| " << programs[p].name;
        for (Figure phase : {&Run::loadingMs, &Run::toolkitMs, &Run::windowMs, &Run::glewMs,
                             &Run::firstSwapMs, &Run::firstFrameMs}) {
            // The least too: the load only ever adds to a phase.
            const Summary summary = Summarise(Values(runs[p], phase));
            table << " | " << Format("%.1f (%.1f)", summary.median, summary.low);
        }
        table << " |\n";
    }
    table << "\nPhases in ms, the median of each over the rounds (the least in brackets), from "
             "the preloaded stamps: from exec to main (the dynamic loader and the libraries' "
             "initialisers); to the toolkit's start (SDL_Init, glfwInit, XOpenDisplay); to the "
             "window with its GL context; glewInit; and on to the first frame presented in a "
             "mapped window.\n";
    return table.str();
}

void Usage(const char* self)
{
    std::cerr << "usage: " << self
              << " --vantrel PATH --reference PATH [--sdl2-peer PATH] [--glfw-peer PATH] --stamp LIB\n"
                 "       [--installed-library NAME] [--other-library NAME --other-library-dir DIR]\n"
                 "       [--rounds N] [--skip S] [--window S] [--idle S]\n"
                 "       [--bus both|with|without] [--out DIR] [--no-chart]\n";
}

} // namespace

int main(int argc, char** argv)
{
    Settings settings;
    std::string vantrel, reference, sdl2Peer, glfwPeer;
    std::string installedLibrary = "installed", otherLibrary = "other", otherLibraryDir;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-chart") {
            settings.chart = false;
            continue;
        }
        if (i + 1 >= argc) {
            Usage(argv[0]);
            return 2;
        }
        const std::string value = argv[++i];
        if (option == "--vantrel") vantrel = value;
        else if (option == "--reference") reference = value;
        else if (option == "--sdl2-peer") sdl2Peer = value;
        else if (option == "--glfw-peer") glfwPeer = value;
        else if (option == "--stamp") settings.stamp = value;
        else if (option == "--installed-library") installedLibrary = value;
        else if (option == "--other-library") otherLibrary = value;
        else if (option == "--other-library-dir") otherLibraryDir = value;
        else if (option == "--rounds") settings.rounds = std::max(1, atoi(value.c_str()));
        else if (option == "--skip") settings.skip = atof(value.c_str());
        else if (option == "--window") settings.window = atof(value.c_str());
        else if (option == "--idle") settings.idle = atof(value.c_str());
        else if (option == "--out") settings.out = value;
        else if (option == "--bus" && (value == "both" || value == "with" || value == "without")) {
            settings.withBus = value != "without";
            settings.withoutBus = value != "with";
        }
        else {
            Usage(argv[0]);
            return 2;
        }
    }
    if (vantrel.empty() || reference.empty() || settings.stamp.empty()) {
        Usage(argv[0]);
        return 2;
    }

    Desktop desktop;
    std::string bus;
    try {
        StartDesktop(desktop);
        bus = StartSessionBus(desktop);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        StopDesktop(desktop);
        return 1;
    }

    // An X desktop: no Wayland compositor to probe for.
    const std::vector<EnvChange> plain = {{"WAYLAND_DISPLAY", std::nullopt},
                                          {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};
    std::vector<EnvChange> plainVantrel = plain;
    plainVantrel.push_back({"SDL_VIDEODRIVER", std::nullopt});
    plainVantrel.push_back({"SDL12COMPAT_OPENGL_SCALING", std::nullopt});
    std::vector<Program> subjects = {
        {"vantrel, " + installedLibrary + " SDL 1.2", "Vantrel 0", vantrel, plainVantrel},
    };
    if (!otherLibraryDir.empty()) {
        std::vector<EnvChange> other = plainVantrel;
        other.push_back({"LD_LIBRARY_PATH", otherLibraryDir});
        subjects.push_back({"vantrel, " + otherLibrary + " SDL 1.2", "Vantrel 0", vantrel, other});
    }
    // A build leaves out a peer whose library's development package it
    // lacks: the others are measured all the same.
    if (!sdl2Peer.empty()) subjects.push_back({"peer: SDL2", "SDL2 peer", sdl2Peer, plain});
    if (!glfwPeer.empty()) subjects.push_back({"peer: GLFW", "GLFW peer", glfwPeer, plain});
    // Each with a session bus, as on a desktop, and without, as in many a
    // kiosk, where SDL2 starts one of its own (dbus-launch) if it can.
    std::vector<Program> programs = {{"reference (GLX)", "Reference", reference, plain}};
    for (const Program& subject : subjects) {
        if (settings.withBus) {
            Program withBus = subject;
            withBus.name += ", session bus";
            withBus.env.push_back({"DBUS_SESSION_BUS_ADDRESS", bus});
            programs.push_back(withBus);
        }
        if (settings.withoutBus) {
            Program withoutBus = subject;
            withoutBus.name += ", no bus";
            programs.push_back(withoutBus);
        }
    }

    // Every run stands between two runs of the reference, and is compared
    // with their mean: the machine's load drifts, but slowly.
    //   reference, A, reference, B, ..., reference, A, reference, B, ..., reference
    std::vector<std::vector<Run>> runs(programs.size());
    std::vector<std::vector<Run>> references(programs.size()); // the mean of each run's two
    std::vector<Run> referenceRuns;
    int serial = 0;
    bool failed = false;
    const auto measure = [&](size_t p, int round) {
        Run run = Measure(desktop, programs[p], settings, ++serial);
        std::cerr << "round " << round + 1 << ", " << programs[p].name << ": "
                  << (run.error.empty() ? Format("%.0f fps, first frame %.0f ms", run.fps,
                                                 run.firstFrameMs)
                                        : "FAILED: " + run.error)
                  << "\n";
        failed = failed || !run.error.empty();
        return run;
    };
    std::vector<std::pair<size_t, size_t>> pending; // (program, its run) awaiting the next reference
    for (int round = 0; round <= settings.rounds; ++round) {
        for (size_t p = 1; p < programs.size() || (round == settings.rounds && p == 1); ++p) {
            referenceRuns.push_back(measure(0, round));
            for (const auto& [program, index] : pending) {
                const Run& before = referenceRuns[referenceRuns.size() - 2];
                const Run& after = referenceRuns.back();
                Run mean;
                mean.error = before.error.empty() ? after.error : before.error;
                mean.fps = (before.fps + after.fps) / 2;
                mean.firstFrameMs = (before.firstFrameMs + after.firstFrameMs) / 2;
                mean.peakMegabytes = (before.peakMegabytes + after.peakMegabytes) / 2;
                references[program].resize(index + 1);
                references[program][index] = mean;
            }
            pending.clear();
            if (round == settings.rounds) {
                break; // the closing reference
            }
            runs[p].push_back(measure(p, round));
            pending.emplace_back(p, runs[p].size() - 1);
        }
    }
    runs[0] = referenceRuns;
    references[0] = referenceRuns;
    StopDesktop(desktop);

    std::ostringstream table;
    table << "| program | frames/s | ×ref | first frame, ms | ×ref | minimised: wake-ups/s"
          << " | CPU s/s | peak RSS, MiB | ×ref |\n"
          << "|---|---|---|---|---|---|---|---|---|\n";
    std::ofstream data(settings.out + "/bench.dat");
    for (size_t p = 0; p < programs.size(); ++p) {
        const auto& mine = runs[p];
        const Summary fpsRatio = Summarise(Ratios(mine, references[p], &Run::fps));
        const Summary firstRatio = Summarise(Ratios(mine, references[p], &Run::firstFrameMs));
        const Summary first = Summarise(Values(mine, &Run::firstFrameMs));
        table << "| " << programs[p].name << " | " << Spread(Summarise(Values(mine, &Run::fps)), "%.0f")
              << " | " << Spread(fpsRatio, "%.3f") << " | " << Spread(first, "%.0f") << " | "
              << Spread(firstRatio, "%.2f") << " | "
              << Spread(Summarise(Values(mine, &Run::idleWakeUpsPerSecond)), "%.1f") << " | "
              << Spread(Summarise(Values(mine, &Run::idleCpuPerSecond)), "%.3f") << " | "
              << Spread(Summarise(Values(mine, &Run::peakMegabytes)), "%.1f") << " | "
              << Spread(Summarise(Ratios(mine, references[p], &Run::peakMegabytes)), "%.3f") << " |\n";
        data << '"' << programs[p].name << "\" " << fpsRatio.median << " " << fpsRatio.low << " "
             << fpsRatio.high << " " << first.median << " " << first.low << " " << first.high
             << "\n";
    }
    data.close();
    table << "\nMedian (min–max) over " << settings.rounds << " rounds; ×ref: the ratio to the "
          << "mean of the reference runs just before and after. Frames counted over " << settings.window
          << " s from " << settings.skip << " s after the first frame. First frame: from exec to "
          << "the first frame presented in a mapped window. Minimised: over " << settings.idle
          << " s, all of the program's threads.\n";
    table << "\n" << PhaseTable(programs, runs);
    std::cout << table.str();
    std::ofstream(settings.out + "/bench.md") << table.str();

    if (settings.chart) {
        std::ofstream script(settings.out + "/bench.gp");
        script << "set terminal pngcairo size 900,420 font 'sans,10'\n"
               << "set output '" << settings.out << "/bench.png'\n"
               << "set multiplot layout 1,2\n"
               << "set style fill solid 0.6 border -1\nset boxwidth 0.6\nset grid ytics\n"
               << "set xtics rotate by -25 scale 0\nunset key\n"
               << "set title 'frames per second, × the GLX reference (dashed: the 0.97 target)'\n"
               << "set yrange [0:*]\n"
               << "set arrow 1 from graph 0, first 0.97 to graph 1, first 0.97 nohead dt 2 lc rgb '#a02020'\n"
               << "plot '" << settings.out << "/bench.dat' using 0:2:xtic(1) with boxes lc rgb '#4a7ab5', "
               << "'' using 0:2:3:4 with yerrorbars lc rgb 'black' pt -1\n"
               << "unset arrow 1\nset title 'time from exec to the first frame in a mapped window, ms'\n"
               << "plot '" << settings.out << "/bench.dat' using 0:5:xtic(1) with boxes lc rgb '#c0804a', "
               << "'' using 0:5:6:7 with yerrorbars lc rgb 'black' pt -1\n"
               << "unset multiplot\n";
        script.close();
        const std::string command = "gnuplot '" + settings.out + "/bench.gp'";
        if (std::system(command.c_str()) != 0) {
            std::cerr << "gnuplot failed: no chart\n";
        }
    }
    return failed ? 1 : 0;
}
