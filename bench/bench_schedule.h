// The order the programs run in, and beside what. Where the machine has
// cores enough, each program runs at the same time as the reference, each
// on a desktop of its own pinned to its own half of the cores, the halves
// swapped from pair to pair: whatever else loads the machine loads both
// alike. Where it has not, they take turns on one desktop, every run
// between two runs of the reference.
#pragma once

#include "bench_run.h"

#include <string>
#include <vector>

struct Results {
    // By subject: its runs, and beside each what it is compared with: the
    // reference run beside it, or the mean of the reference runs just
    // before and after.
    std::vector<std::vector<Run>> runs;
    std::vector<std::vector<Run>> references;
    // By subject, beside each run: the half of the cores it ran on, side by
    // side (0 or 1); empty where the runs took turns.
    std::vector<std::vector<int>> sides;
    std::string method; // for the table's note
    bool failed = false;
};

// The cores this process may run on.
std::vector<int> AllowedCores();

// The two halves of `cores` when each has at least two (a program and its X
// server); none otherwise.
std::vector<std::vector<int>> SplitCores(const std::vector<int>& cores);

Results RunSideBySide(const std::vector<Program>& subjects, const Program& reference,
                      const Settings& settings, const std::vector<std::vector<int>>& halves);
Results RunInterleaved(const std::vector<Program>& subjects, const Program& reference,
                       const Settings& settings);

// "9-11", "0,2,4".
std::string CoreList(const std::vector<int>& cores);
