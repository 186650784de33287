#include "bench_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

using Figure = double Run::*;

// The median and the quartiles, interpolated between the sorted values,
// and the least and the most.
struct Summary {
    double low = 0, first = 0, median = 0, third = 0, high = 0;
};

double Quantile(const std::vector<double>& sorted, double q)
{
    const double at = q * static_cast<double>(sorted.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(at));
    const size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
}

Summary Summarise(std::vector<double> values)
{
    Summary summary;
    if (values.empty()) {
        return summary;
    }
    std::sort(values.begin(), values.end());
    summary.low = values.front();
    summary.first = Quantile(values, 0.25);
    summary.median = Quantile(values, 0.5);
    summary.third = Quantile(values, 0.75);
    summary.high = values.back();
    return summary;
}

std::string Format(const char* pattern, double a, double b = 0, double c = 0)
{
    char text[128];
    snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

// "median (first quartile–third quartile)"
std::string Spread(const Summary& s, const char* number)
{
    const std::string pattern = std::string(number) + " (" + number + "–" + number + ")";
    return Format(pattern.c_str(), s.median, s.first, s.third);
}

// Two runs side by side, slice by slice of the time both counted frames
// (the first and last slices of each only partly counted): the median of
// the slices' ratios, which a spell of the machine that held one of them
// back moves less than the whole window's. Runs that shared too little
// time, as runs taken in turns do, by the whole window.
double FrameRateRatio(const Run& run, const Run& reference)
{
    std::vector<double> ratios;
    if (!run.slices.empty() && !reference.slices.empty()) {
        const long first = std::max(run.slices.begin()->first, reference.slices.begin()->first) + 1;
        const long last = std::min(run.slices.rbegin()->first, reference.slices.rbegin()->first) - 1;
        for (long slice = first; slice <= last; ++slice) {
            const auto mine = run.slices.find(slice), theirs = reference.slices.find(slice);
            if (mine != run.slices.end() && theirs != reference.slices.end() && theirs->second > 0) {
                ratios.push_back(static_cast<double>(mine->second) / theirs->second);
            }
        }
    }
    if (ratios.size() < 5) {
        return run.fps / reference.fps;
    }
    std::sort(ratios.begin(), ratios.end());
    return Quantile(ratios, 0.5);
}

// Each run of subject `p`: its figure over what it is compared with. Side
// by side, one half of the cores can be the faster for a whole benchmark
// (by some 8 % in frame rate on a shared machine), and each program runs on
// either half in half of its pairs: a median over all of them then lands
// anywhere between the two halves' own medians, and moves from run to run
// by as much as they lie apart. So, as in any crossover trial, each half's
// ratios are scaled to meet at the geometric mean of the two halves'
// medians: the halves' difference cancels, the runs' own spread stays.
std::vector<double> Ratios(const Results& results, size_t p, Figure figure)
{
    const std::vector<Run>& runs = results.runs[p];
    const std::vector<Run>& reference = results.references[p];
    const std::vector<int> none;
    const std::vector<int>& sides = p < results.sides.size() ? results.sides[p] : none;
    std::vector<double> ratios, bySide[2];
    for (size_t i = 0; i < runs.size() && i < reference.size(); ++i) {
        if (!runs[i].error.empty() || !reference[i].error.empty() || reference[i].*figure <= 0) {
            continue;
        }
        const double ratio = figure == &Run::fps ? FrameRateRatio(runs[i], reference[i])
                                                 : runs[i].*figure / reference[i].*figure;
        const int side = i < sides.size() ? sides[i] : -1;
        (side == 0 || side == 1 ? bySide[side] : ratios).push_back(ratio);
    }
    double scale = 1;
    if (!bySide[0].empty() && !bySide[1].empty()) {
        const double first = Summarise(bySide[0]).median, second = Summarise(bySide[1]).median;
        scale = first > 0 && second > 0 ? std::sqrt(second / first) : 1;
    }
    for (const double ratio : bySide[0]) {
        ratios.push_back(ratio * scale);
    }
    for (const double ratio : bySide[1]) {
        ratios.push_back(ratio / scale);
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

std::string FigureRow(const std::string& name, const Results& results, size_t p)
{
    const std::vector<Run>& mine = results.runs[p];
    return "| " + name + " | " + Spread(Summarise(Values(mine, &Run::fps)), "%.0f") + " | " +
           Spread(Summarise(Ratios(results, p, &Run::fps)), "%.3f") + " | " +
           Spread(Summarise(Values(mine, &Run::firstFrameMs)), "%.0f") + " | " +
           Spread(Summarise(Ratios(results, p, &Run::firstFrameMs)), "%.3f") + " | " +
           Spread(Summarise(Values(mine, &Run::idleWakeUpsPerSecond)), "%.1f") + " | " +
           Spread(Summarise(Values(mine, &Run::idleCpuPerSecond)), "%.3f") + " | " +
           Spread(Summarise(Values(mine, &Run::peakMegabytes)), "%.1f") + " | " +
           Spread(Summarise(Ratios(results, p, &Run::peakMegabytes)), "%.3f") + " |\n";
}

// Where each program's first frame goes: the median of each phase.
std::string PhaseTable(const std::vector<Program>& subjects, const Results& results)
{
    std::ostringstream table;
    table << "| program | library loading | toolkit start | GL and window | glewInit"
          << " | map and first swap | first frame |\n|---|---|---|---|---|---|---|\n";
    for (size_t p = 0; p < subjects.size(); ++p) {
        table << "| " << subjects[p].name;
        for (Figure phase : {&Run::loadingMs, &Run::toolkitMs, &Run::windowMs, &Run::glewMs,
                             &Run::firstSwapMs, &Run::firstFrameMs}) {
            // The least too: the load only ever adds to a phase.
            const Summary summary = Summarise(Values(results.runs[p], phase));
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

} // namespace

std::string ReportTables(const std::vector<Program>& subjects, const Results& results,
                         const Settings& settings)
{
    std::ostringstream table;
    table << "| program | frames/s | ×ref | first frame, ms | ×ref | minimised: wake-ups/s"
          << " | CPU s/s | peak RSS, MiB | ×ref |\n"
          << "|---|---|---|---|---|---|---|---|---|\n";
    for (size_t p = 0; p < subjects.size(); ++p) {
        table << FigureRow(subjects[p].name, results, p);
    }
    table << "\nMedian (first–third quartile) over " << settings.rounds << " rounds: "
          << results.method << ". The reference's own row is the reference against "
          << "itself: the method's own spread. Frames counted over " << settings.window
          << " s from " << settings.skip << " s after the first frame; side by side, the "
          << "frame rates' ratio is the median of their ratios in each " << sliceSeconds
          << " s of the clock the two counted in. First frame: from exec to "
          << "the first frame presented in a mapped window. Minimised: over " << settings.idle
          << " s, all of the program's threads.\n";
    table << "\n" << PhaseTable(subjects, results);
    return table.str();
}

namespace {

struct Bar {
    Summary fps, first; // the ratios to the reference
};

// A log axis around every box and 1, the reference: a whisker beyond it is
// cut at the axis and marked, so that one outlier cannot flatten the rest.
struct Axis {
    double low = 1, high = 1;
};

Axis AxisFor(const std::vector<Bar>& bars, Summary Bar::*panel)
{
    Axis axis;
    for (const Bar& bar : bars) {
        axis.low = std::min(axis.low, (bar.*panel).first);
        axis.high = std::max(axis.high, (bar.*panel).third);
    }
    axis.low /= 1.25;
    axis.high *= 1.25;
    return axis;
}

std::string Ticks(const Axis& axis)
{
    std::string ticks;
    for (double tick : {0.1, 0.2, 0.25, 0.33, 0.5, 0.67, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 2.0,
                        3.0, 4.0, 5.0, 10.0}) {
        if (tick >= axis.low && tick <= axis.high) {
            ticks += (ticks.empty() ? "" : ", ") + Format("'%g' %g", tick, tick);
        }
    }
    return "(" + ticks + ")";
}

// Green where the whole box is on the ahead side of the reference (ahead in
// three pairs of four at least), red where it is on the other, grey where
// it holds 1.
unsigned Colour(const Summary& s, bool higherIsAhead)
{
    const bool above = s.first > 1, below = s.third < 1;
    if (!above && !below) {
        return 0x9a9a9a;
    }
    return above == higherIsAhead ? 0x3c9a4c : 0xc04848;
}

std::string Columns(const Summary& s, const Axis& axis, bool higherIsAhead)
{
    const auto clipped = [](bool beyond, double at) {
        return beyond ? Format("%g", at) : std::string("NaN");
    };
    return Format(" %g %g %g", s.first, std::max(s.low, axis.low), std::min(s.high, axis.high)) +
           Format(" %g %g ", s.third, s.median) + std::to_string(Colour(s, higherIsAhead)) + " " +
           clipped(s.low < axis.low, axis.low) + " " + clipped(s.high > axis.high, axis.high);
}

// The panel's columns from `at`: first quartile, least and most (cut at the
// axis), third quartile, median, colour, the marks of what was cut.
std::string Panel(const std::string& data, int at, const Axis& axis, const char* title)
{
    const auto column = [&](int n) { return "$" + std::to_string(at + n); };
    return "set yrange [" + Format("%g", axis.low) + ":" + Format("%g", axis.high) + "]\n" +
           "set ytics " + Ticks(axis) + "\nset title \"" + title + "\"\n" +
           "plot '" + data + "' using 1:(" + column(0) + "):(" + column(1) + "):(" + column(2) +
           "):(" + column(3) + "):(" + column(5) + "):xtic(2) with candlesticks lc rgb variable " +
           "whiskerbars 0.5, \\\n  '' using 1:(" + column(4) + "):(" + column(4) + "):(" +
           column(4) + "):(" + column(4) + ") with candlesticks lt -1 lw 2, \\\n  '' using 1:(" +
           column(6) + ") with points pt 11 ps 1.4 lc rgb 'black', \\\n  '' using 1:(" +
           column(7) + ") with points pt 9 ps 1.4 lc rgb 'black'\n";
}

} // namespace

void WriteChart(const std::vector<Program>& subjects, const Results& results,
                const Settings& settings)
{
    std::vector<Bar> bars;
    for (size_t p = 0; p < subjects.size(); ++p) {
        bars.push_back({Summarise(Ratios(results, p, &Run::fps)),
                        Summarise(Ratios(results, p, &Run::firstFrameMs))});
    }
    const Axis fpsAxis = AxisFor(bars, &Bar::fps), firstAxis = AxisFor(bars, &Bar::first);
    const std::string data = settings.out + "/bench.dat";
    std::ofstream dat(data);
    for (size_t p = 0; p < subjects.size(); ++p) {
        dat << p << " \"" << subjects[p].name << "\"" << Columns(bars[p].fps, fpsAxis, true)
            << Columns(bars[p].first, firstAxis, false) << "\n";
    }
    dat.close();
    std::ofstream script(settings.out + "/bench.gp");
    script << "set terminal pngcairo size 1100,640 font 'sans,10'\n"
           << "set output '" << settings.out << "/bench.png'\n"
           << "set multiplot layout 1,2\nset logscale y\nset bmargin 14\n"
           << "set style fill solid 0.7 border -1\nset boxwidth 0.6\nset grid ytics\n"
           << "set xtics rotate by -35 scale 0 font ',9'\nunset key\n"
           << "set xrange [-0.6:" << subjects.size() - 0.4 << "]\n"
           << "set arrow 1 from graph 0, first 1 to graph 1, first 1 nohead lw 1.5 lc rgb 'black'\n"
           << "set label 1 at screen 0.5, screen 0.05 center \"Log scale. Box: first to third "
              "quartile; black bar: median; whiskers: least and most, a triangle where one is cut "
              "at the axis.\\nGreen: ahead of the reference in 3 pairs of 4 at least; red: "
              "behind in as many; grey: level.\"\n"
           << "set arrow 2 from graph 0, first 0.97 to graph 1, first 0.97 nohead dt 2 lc rgb '#a02020'\n"
           << Panel(data, 3, fpsAxis, "frames per second, × the reference (higher is ahead; "
                                      "dashed: 0.97)")
           << "unset arrow 2\nunset label 1\n"
           << Panel(data, 11, firstAxis, "first frame in a mapped window, × the reference "
                                         "(lower is ahead)")
           << "unset multiplot\n";
    script.close();
    const std::string command = "gnuplot '" + settings.out + "/bench.gp'";
    if (std::system(command.c_str()) != 0) {
        std::cerr << "gnuplot failed: no chart\n";
    }
}
