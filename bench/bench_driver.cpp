// Measures vantrel on each SDL 1.2 library against the platform's limit (a
// plain GLX program) and two peers (SDL2, GLFW), on virtual desktops, and
// gives every figure as a ratio to a reference run measured alongside.
#include "bench_report.h"
#include "bench_run.h"
#include "bench_schedule.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Paths {
    std::string vantrel, reference, sdl2Peer, glfwPeer;
    std::string bareSdl; // Windows: the least an SDL 1.2 program does
    std::string installedLibrary = "installed", otherLibrary = "other", otherLibraryDir;
};

void Usage(const char* self)
{
    std::cerr << "usage: " << self
              << " --vantrel PATH --reference PATH [--sdl2-peer PATH] [--glfw-peer PATH] --stamp LIB\n"
                 "       [--installed-library NAME] [--other-library NAME --other-library-dir DIR]\n"
                 "       [--rounds N] [--skip S] [--window S] [--idle S]\n"
                 "       [--bus both|with|without] [--interleave] [--out DIR] [--no-chart]\n"
                 "       [--windows SEAT_SCRIPT --bare-sdl PATH] (the programs are .exe files)\n";
}

bool SetOption(const std::string& option, const std::string& value, Paths& paths,
               Settings& settings)
{
    if (option == "--vantrel") paths.vantrel = value;
    else if (option == "--reference") paths.reference = value;
    else if (option == "--sdl2-peer") paths.sdl2Peer = value;
    else if (option == "--glfw-peer") paths.glfwPeer = value;
    else if (option == "--stamp") settings.stamp = value;
    else if (option == "--windows") settings.seatScript = value;
    else if (option == "--bare-sdl") paths.bareSdl = value;
    else if (option == "--installed-library") paths.installedLibrary = value;
    else if (option == "--other-library") paths.otherLibrary = value;
    else if (option == "--other-library-dir") paths.otherLibraryDir = value;
    else if (option == "--rounds") settings.rounds = std::max(1, atoi(value.c_str()));
    else if (option == "--skip") settings.skip = atof(value.c_str());
    else if (option == "--window") settings.window = atof(value.c_str());
    else if (option == "--idle") settings.idle = atof(value.c_str());
    else if (option == "--out") settings.out = value;
    else if (option == "--bus" && (value == "both" || value == "with" || value == "without")) {
        settings.withBus = value != "without";
        settings.withoutBus = value != "with";
    }
    else return false;
    return true;
}

bool ParseOptions(int argc, char** argv, Paths& paths, Settings& settings)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--no-chart") {
            settings.chart = false;
            continue;
        }
        if (option == "--interleave") {
            settings.interleave = true;
            continue;
        }
        if (i + 1 >= argc || !SetOption(option, argv[++i], paths, settings)) {
            return false;
        }
    }
    return !paths.vantrel.empty() && !paths.reference.empty() && !settings.stamp.empty();
}

// The programs compared with the reference, the reference itself first:
// against itself, it shows the method's own spread.
std::vector<Program> Subjects(const Paths& paths, const Settings& settings)
{
    // An X desktop: no Wayland compositor to probe for.
    const std::vector<EnvChange> plain = {{"WAYLAND_DISPLAY", std::nullopt},
                                          {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};
    std::vector<EnvChange> plainVantrel = plain;
    plainVantrel.push_back({"SDL_VIDEODRIVER", std::nullopt});
    plainVantrel.push_back({"SDL12COMPAT_OPENGL_SCALING", std::nullopt});
    std::vector<Program> kinds = {
        {"vantrel, " + paths.installedLibrary + " SDL 1.2", "Vantrel 0", paths.vantrel, plainVantrel},
    };
    if (!paths.otherLibraryDir.empty()) {
        std::vector<EnvChange> other = plainVantrel;
        other.push_back({"LD_LIBRARY_PATH", paths.otherLibraryDir});
        kinds.push_back({"vantrel, " + paths.otherLibrary + " SDL 1.2", "Vantrel 0", paths.vantrel,
                         other});
    }
    // A build leaves out a peer whose library's development package it
    // lacks: the others are measured all the same.
    if (!paths.sdl2Peer.empty()) kinds.push_back({"peer: SDL2", "SDL2 peer", paths.sdl2Peer, plain});
    if (!paths.glfwPeer.empty()) kinds.push_back({"peer: GLFW", "GLFW peer", paths.glfwPeer, plain});
    std::vector<Program> subjects = {{"reference (GLX)", "Reference", paths.reference, plain}};
    // Each with a session bus, as on a desktop, and without, as in many a
    // kiosk, where SDL2 starts one of its own (dbus-launch) if it can and
    // vantrel has it start none.
    for (const Program& kind : kinds) {
        for (const bool bus : {true, false}) {
            if (bus ? settings.withBus : settings.withoutBus) {
                Program program = kind;
                program.name += bus ? ", session bus" : ", no bus";
                program.withBus = bus;
                subjects.push_back(program);
            }
        }
    }
    return subjects;
}

// Under wine, where the SDL 1.2 library is the classic one and no session
// bus reaches a Windows program.
std::vector<Program> WindowsSubjects(const Paths& paths)
{
    const std::vector<EnvChange> plain = {{"WAYLAND_DISPLAY", std::nullopt},
                                          {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                                          {"SDL_VIDEODRIVER", std::nullopt}};
    std::vector<Program> subjects = {
        {"reference (Win32 + WGL)", "Reference", paths.reference, plain},
        {"vantrel, classic SDL 1.2", "Vantrel 0", paths.vantrel, plain},
    };
    if (!paths.bareSdl.empty()) subjects.push_back({"bare SDL 1.2", "SDL 1.2 bare", paths.bareSdl, plain});
    if (!paths.sdl2Peer.empty()) subjects.push_back({"peer: SDL2", "SDL2 peer", paths.sdl2Peer, plain});
    if (!paths.glfwPeer.empty()) subjects.push_back({"peer: GLFW", "GLFW peer", paths.glfwPeer, plain});
    return subjects;
}

} // namespace

int main(int argc, char** argv)
{
    Paths paths;
    Settings settings;
    if (!ParseOptions(argc, argv, paths, settings)) {
        Usage(argv[0]);
        return 2;
    }
    XInitThreads(); // each desktop's connection is used from its own thread
    const std::vector<Program> subjects =
        settings.seatScript.empty() ? Subjects(paths, settings) : WindowsSubjects(paths);
    const Program& reference = subjects.front();
    const auto halves = SplitCores(AllowedCores());
    const Results results = settings.interleave || halves.empty()
                                ? RunInterleaved(subjects, reference, settings)
                                : RunSideBySide(subjects, reference, settings, halves);
    if (results.runs.empty() || results.runs.front().empty()) {
        return 1;
    }
    const std::string tables = ReportTables(subjects, results, settings);
    std::cout << tables;
    std::ofstream(settings.out + "/bench.md") << tables;
    if (settings.chart) {
        WriteChart(subjects, results, settings);
    }
    return results.failed ? 1 : 0;
}
