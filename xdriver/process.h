// Child processes of the end-to-end driver: started with their output in
// files, waited for with a bound, and measured through /proc. Every child
// is killed when the driver dies, so a crashed test leaves nothing behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using Milliseconds = std::chrono::milliseconds;

// An environment change for a child: a value to set, or none to unset.
using EnvChange = std::pair<std::string, std::optional<std::string>>;

struct Process {
    pid_t pid = -1;
    std::string outputPath; // its standard output
    std::string errorPath;  // its standard error
    bool ended = false;
    int status = -1;        // exit status once ended; -1 when a signal ended it
    int signal = 0;         // the signal that ended it, if one did
};

// Starts argv[0] (searched on PATH) with the given environment changes.
// When passFd is not -1, the child gets that descriptor as its fd 3. The
// standard streams in `closed` (0, 1, 2) it gets closed, as `2>&-` would.
Process Spawn(const std::vector<std::string>& argv, const std::vector<EnvChange>& env,
              const std::string& folder, int passFd = -1, const std::vector<int>& closed = {});

// Waits up to `bound` for the process to end; true once it has.
bool WaitForExit(Process& process, Milliseconds bound);

// True while the process has not ended.
bool Running(Process& process);

// Every signal the driver sends goes through these two. A pid of 0 or less
// would reach the driver's own group or every process it may signal, and a
// group of 1 or less every process too: refused, with a line on standard
// error and false, as is a signal the kernel refuses.
bool SignalProcess(pid_t pid, int signal);
bool SignalGroup(pid_t group, int signal);

// Ends the process: SIGTERM, then SIGKILL if it does not go within `grace`.
void Stop(Process& process, Milliseconds grace = Milliseconds(2000));

// Makes the driver the reaper of what its children leave behind: a process
// that a child started and that outlived it (a daemon, a bus started for
// the display) becomes the driver's own child, found by Orphans and ended
// by EndOrphans. A child's pid stays its own until the driver reaps it, so
// that nothing else is ever signalled.
void AdoptOrphans();
// The driver's children that Spawn did not start: left behind by them.
std::vector<pid_t> Orphans();
// Ends every orphan: SIGTERM, then SIGKILL for those still there after
// `grace`; reaps them all.
void EndOrphans(Milliseconds grace = Milliseconds(2000));

// The CPU time, user and system, that the process has used so far.
double CpuSeconds(pid_t pid);

// The resident set size of the process, now and at its peak, in kilobytes;
// -1 when unknown.
long ResidentKilobytes(pid_t pid);
long PeakResidentKilobytes(pid_t pid);

// How often the process's threads, all of them, have gone to sleep of their
// own accord so far: its wake-ups.
long VoluntaryContextSwitches(pid_t pid);
// The process's wake-ups over the next `interval`.
long WakeUpsOver(pid_t pid, Milliseconds interval);
// The time the process's threads, all of them, have spent on a CPU so far,
// in nanoseconds as the scheduler counts it; -1 when unknown.
long long OnCpuNanoseconds(pid_t pid);
// True while the process's first thread is blocked in poll or ppoll with no
// timeout, or under wine in a read of the wineserver's pipe: waiting for
// something to happen, not for a clock.
bool WaitsWithoutTimeout(pid_t pid);
// True when the process sleeps through the next `interval`: it waits with
// no timeout from start to end, and no thread of it wakes or runs. No
// wake-ups alone would not tell: a program busy on the CPU, or ready to run
// and starved of it, or blocked in a wait with a timeout of its own, has
// none either.
bool SleepsThrough(pid_t pid, Milliseconds interval);

// Where each of pid's threads is: its name, state, system call (as
// /proc/PID/task/TID/syscall shows it), and the signals pending for it and
// blocked in it. For a failure's text, about a program that did not do what
// it was asked.
std::string ThreadStates(pid_t pid);

std::string ReadFile(const std::string& path);

// Polls `condition` every few milliseconds until it holds or `bound` passes.
template <typename Condition>
bool WaitUntil(Condition condition, Milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(Milliseconds(10));
    }
    return true;
}

// A fresh folder for one test's files, and its removal.
std::string MakeScratchFolder();
void RemoveFolder(const std::string& folder);
