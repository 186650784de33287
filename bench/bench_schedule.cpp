/*
 * Measures programs against a reference program, either both at once on separate halves of the
 * cores or in turns on one desktop. Both ways take their order from the same schedule and return
 * results grouped by subject, with a reference run or mean at the same index as each run. Side by
 * side, two threads walk one list of pairs in lockstep, meeting at a gate before and after each
 * measurement, and the results are gathered once both have been joined. In turns, a single thread
 * measures the reference between programs, and each of those inner reference runs serves both its
 * neighbours.
 */
#include "bench_schedule.h"

#include <sched.h>

#include <condition_variable>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {

// Both sides wait here for each other: before and after each pair.
struct Gate {
    std::mutex lock;
    std::condition_variable opened;
    int waiting = 0;
    long passes = 0;
};

// The second thread to arrive resets the count and opens the gate, so the same gate can be used
// again at once. It works for exactly two threads, and each must call it equally often or the
// other waits forever.
void Pass(Gate& gate)
{
    std::unique_lock<std::mutex> hold(gate.lock);
    const long pass = gate.passes;
    if (++gate.waiting == 2) {
        gate.waiting = 0;
        ++gate.passes;
        gate.opened.notify_all();
        return;
    }
    // The wait is for the pass number to change, not for the count: a spurious wakeup goes back to
    // sleep, and a fast partner already waiting at the next pass cannot hold this thread here.
    gate.opened.wait(hold, [&] { return gate.passes != pass; });
}

struct Pair {
    size_t subject = 0;
    bool subjectOnFirst = true; // on the first half of the cores
};

// Each round in another order, so that no program always follows the
// same one; each program on the other half of the cores than the round
// before, and each pair on the other half than the pair before.
std::vector<Pair> Schedule(size_t subjects, int rounds)
{
    std::vector<Pair> pairs;
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < subjects; ++i) {
            // With 3 subjects and 2 rounds the order is 0, 1, 2, then 1, 2, 0. Subject 1 runs on
            // the second half in round 0 (1 + 0 is odd) and on the first in round 1 (1 + 1 is
            // even).
            const size_t subject = (i + static_cast<size_t>(round)) % subjects;
            pairs.push_back({subject, (subject + static_cast<size_t>(round)) % 2 == 0});
        }
    }
    return pairs;
}

// Shared by the two threads. The references are the caller's objects, which must outlive both.
struct SideBySide {
    const std::vector<Program>& subjects;
    const Program& reference;
    const Settings& settings;
    const std::vector<std::vector<int>>& halves;
    std::vector<Pair> pairs;
    std::vector<Run> measured[2]; // by pair, on each half
    // Each side writes only its own entry, before the first pass of the gate; after it both are
    // only read, so they need no lock.
    std::string errors[2];
    Gate gate;
};

void ReportPair(const SideBySide& shared, size_t k)
{
    const Pair& pair = shared.pairs[k];
    const Run& subject = shared.measured[pair.subjectOnFirst ? 0 : 1][k];
    const Run& reference = shared.measured[pair.subjectOnFirst ? 1 : 0][k];
    std::cerr << "pair " << k + 1 << "/" << shared.pairs.size() << ", "
              << shared.subjects[pair.subject].name << ": " << Describe(subject)
              << "; reference: " << Describe(reference) << "\n";
}

// One half's thread: its desktop, and its program of every pair. The X
// server (with the window manager and the bus) gets the half's first core,
// the program the others: where the scheduler put them on shared cores,
// which moved from run to run, moved the frame rate by up to half.
void RunSide(SideBySide& shared, int side)
{
    Seat seat;
    const std::vector<int>& half = shared.halves[side];
    seat.serverCores = {half.front()};
    seat.programCores = {half.begin() + 1, half.end()};
    // The pin comes before the desktop starts, since on Linux new processes inherit the affinity
    // of the thread that starts them.
    PinTo(seat.serverCores);
    try {
        StartDesktop(seat.desktop);
        seat.bus = StartSessionBus(seat.desktop);
        if (!PrepareSeat(seat, shared.settings)) {
            shared.errors[side] = "the seat could not be prepared";
        }
    } catch (const std::exception& error) {
        shared.errors[side] = error.what();
    }
    // Reached after a failed start too, or the other side would wait here forever.
    Pass(shared.gate);
    // Both threads test the same two errors, so they either run every pair together or skip them
    // all; a side leaving alone would strand its partner at the gate.
    for (size_t k = 0; k < shared.pairs.size() && shared.errors[0].empty() &&
                       shared.errors[1].empty(); ++k) {
        const Pair& pair = shared.pairs[k];
        const bool mine = pair.subjectOnFirst == (side == 0);
        const Program& program = mine ? shared.subjects[pair.subject] : shared.reference;
        Pass(shared.gate);
        shared.measured[side][k] = Measure(seat, program, shared.settings, static_cast<int>(k));
        // Past this pass both runs of pair k are complete, so side 0 can read the other side's
        // result.
        Pass(shared.gate);
        if (side == 0) {
            ReportPair(shared, k);
        }
    }
    ReleaseSeat(seat, shared.settings);
    StopDesktop(seat.desktop);
}

} // namespace

std::vector<int> AllowedCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    // Zero asks about the calling thread. If the call fails the list stays empty, and SplitCores
    // then gives no halves.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &set)) {
                cores.push_back(core);
            }
        }
    }
    return cores;
}

std::vector<std::vector<int>> SplitCores(const std::vector<int>& cores)
{
    // Cores 0 to 4 give {0, 1} and {2, 3}, with the odd core 4 left idle; three cores give halves
    // of one, which is too few.
    const size_t half = cores.size() / 2;
    if (half < 2) {
        return {};
    }
    return {{cores.begin(), cores.begin() + static_cast<long>(half)},
            {cores.begin() + static_cast<long>(half), cores.begin() + static_cast<long>(2 * half)}};
}

std::string CoreList(const std::vector<int>& cores)
{
    std::string text;
    for (size_t i = 0; i < cores.size(); ++i) {
        size_t j = i;
        // Extends j to the end of a run of consecutive numbers, so ascending input gives the
        // shortest text: 0, 2, 3, 4 becomes "0,2-4".
        while (j + 1 < cores.size() && cores[j + 1] == cores[j] + 1) {
            ++j;
        }
        text += (text.empty() ? "" : ",") + std::to_string(cores[i]);
        if (j > i) {
            text += "-" + std::to_string(cores[j]);
        }
        i = j;
    }
    return text;
}

namespace {

std::string Layout(const std::vector<int>& half)
{
    return "X server " + CoreList({half.front()}) + ", program " +
           CoreList({half.begin() + 1, half.end()});
}

} // namespace

Results RunSideBySide(const std::vector<Program>& subjects, const Program& reference,
                      const Settings& settings, const std::vector<std::vector<int>>& halves)
{
    SideBySide shared{subjects, reference, settings, halves, Schedule(subjects.size(), settings.rounds),
                      {}, {}, {}};
    // Sized before the threads start, so that each writes to its own existing elements and no
    // vector is reallocated while the other side reads it.
    for (auto& measured : shared.measured) {
        measured.resize(shared.pairs.size());
    }
    std::thread first(RunSide, std::ref(shared), 0), second(RunSide, std::ref(shared), 1);
    first.join();
    second.join();
    Results results;
    results.runs.resize(subjects.size());
    results.references.resize(subjects.size());
    results.sides.resize(subjects.size());
    for (const std::string& error : shared.errors) {
        if (!error.empty()) {
            std::cerr << error << "\n";
            results.failed = true;
            return results;
        }
    }
    for (size_t k = 0; k < shared.pairs.size(); ++k) {
        const Pair& pair = shared.pairs[k];
        const Run& run = shared.measured[pair.subjectOnFirst ? 0 : 1][k];
        results.runs[pair.subject].push_back(run);
        results.references[pair.subject].push_back(shared.measured[pair.subjectOnFirst ? 1 : 0][k]);
        results.sides[pair.subject].push_back(pair.subjectOnFirst ? 0 : 1);
        // A failed run is still recorded, which keeps the three lists of a subject aligned by
        // index.
        results.failed = results.failed || !run.error.empty() ||
                         !results.references[pair.subject].back().error.empty();
    }
    results.method = "each program at the same time as the reference, each with an X server of "
                     "its own, on cores of their own (" + Layout(halves[0]) + "; " +
                     Layout(halves[1]) + "), the two swapped from pair to pair; ×ref: the "
                     "ratio to the reference run beside it, the ratios of each half of the cores "
                     "scaled to meet at the geometric mean of the two halves' medians";
    return results;
}

namespace {

Run Mean(const Run& before, const Run& after)
{
    Run mean;
    // The earlier error wins when both runs failed. The figures are averaged either way, so a
    // reader must check the error first.
    mean.error = before.error.empty() ? after.error : before.error;
    mean.fps = (before.fps + after.fps) / 2;
    mean.firstFrameMs = (before.firstFrameMs + after.firstFrameMs) / 2;
    mean.peakMegabytes = (before.peakMegabytes + after.peakMegabytes) / 2;
    return mean;
}

} // namespace

// The machine's load drifts, but slowly:
//   reference, A, reference, B, ..., reference, A, reference, B, ..., reference
Results RunInterleaved(const std::vector<Program>& subjects, const Program& reference,
                       const Settings& settings)
{
    Results results;
    results.runs.resize(subjects.size());
    results.references.resize(subjects.size());
    Seat seat;
    try {
        StartDesktop(seat.desktop);
        seat.bus = StartSessionBus(seat.desktop);
        if (!PrepareSeat(seat, settings)) {
            throw std::runtime_error("the seat could not be prepared");
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        ReleaseSeat(seat, settings);
        StopDesktop(seat.desktop);
        results.failed = true;
        return results;
    }
    int serial = 0;
    // Each run, the reference's included, takes the next serial number, and one error marks the
    // whole result as failed.
    const auto measure = [&](const Program& program) {
        Run run = Measure(seat, program, settings, ++serial);
        std::cerr << "run " << serial << ", " << program.name << ": " << Describe(run) << "\n";
        results.failed = results.failed || !run.error.empty();
        return run;
    };
    Run before = measure(reference);
    for (const Pair& pair : Schedule(subjects.size(), settings.rounds)) {
        results.runs[pair.subject].push_back(measure(subjects[pair.subject]));
        const Run after = measure(reference);
        results.references[pair.subject].push_back(Mean(before, after));
        // The closing reference run opens the next comparison, so 3 subjects in 2 rounds take 13
        // runs: 6 of the programs and 7 of the reference.
        before = after;
    }
    ReleaseSeat(seat, settings);
    StopDesktop(seat.desktop);
    results.method = "one program at a time, every run between two runs of the reference; ×ref: "
                     "the ratio to the mean of those two";
    return results;
}
