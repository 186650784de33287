// One measured run of one program on a virtual desktop: its frames, its
// first frame and the phases on the way there, and what it costs while
// minimised.
#pragma once

#include "desktop.h"
#include "process.h"

#include <map>
#include <string>
#include <vector>

struct Program {
    std::string name;    // in the table
    std::string caption; // its window's WM_NAME
    std::string path;
    std::vector<EnvChange> env;
    bool withBus = false; // given the desktop's session bus
};

struct Settings {
    int rounds = 14;
    double skip = 0.5;   // seconds after the first frame before frames count
    double window = 2.0; // seconds of counted frames
    double idle = 2.0;   // seconds measured while minimised
    std::string stamp;   // the preloaded swap counter
    std::string out = "."; // where the table and the chart go
    bool chart = true;
    bool withBus = true, withoutBus = true; // the session bus variants to run
    bool interleave = false; // one program at a time, even with cores enough for two
    // Where set, each seat is prepared by `seatScript start` and ended by
    // `seatScript stop`, and each program started as `seatScript run PATH`
    // (bench/windows/wine-seat: the seat's wine).
    std::string seatScript;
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
    // The counted frames by slice of the clock: slice N from N times
    // sliceSeconds on.
    std::map<long, long> slices;
};

const double sliceSeconds = 0.1;

// A desktop and the session bus of its own that programs `withBus` get;
// side by side, the cores its X server and its programs run on.
struct Seat {
    Desktop desktop;
    std::string bus;
    std::vector<int> serverCores, programCores; // empty: wherever the driver may run
};

// The calling thread, and whatever it starts from now on, runs on `cores`.
void PinTo(const std::vector<int>& cores);

// The seat's own preparation and its end, where settings.seatScript names
// them: with the seat's display, on its programs' cores. False, with a line
// on standard error, when the preparation fails.
bool PrepareSeat(Seat& seat, const Settings& settings);
void ReleaseSeat(Seat& seat, const Settings& settings);

// Runs the program on the seat's desktop until its frames are counted,
// minimises it, measures it there and ends it. `serial` names its report.
Run Measure(Seat& seat, const Program& program, const Settings& settings, int serial);

// "12 fps, first frame 80 ms", or why the run failed.
std::string Describe(const Run& run);
