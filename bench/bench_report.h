// The benchmark's tables and chart, from the runs of each subject and the
// reference runs they are compared with.
#pragma once

#include "bench_run.h"
#include "bench_schedule.h"

#include <string>
#include <vector>

// The figures table, with its note, and the phase table.
std::string ReportTables(const std::vector<Program>& subjects, const Results& results,
                         const Settings& settings);

// bench.dat, bench.gp and, through gnuplot, bench.png in settings.out.
void WriteChart(const std::vector<Program>& subjects, const Results& results,
                const Settings& settings);
