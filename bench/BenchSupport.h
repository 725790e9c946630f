#pragma once

// What every benchmark shares. A benchmark measures the program's work beside its floor (the
// least a bare program needs for the same result) in the same run of the same binary, and prints
// the ratio program ÷ floor per size, so that its figures hold on any machine and on a noisy one.
//
// Time: program and floor run in turn (program, floor, program, floor…) after one warm-up each,
// and the medians are compared. Peak memory: each side runs once in a fresh copy of the benchmark
// binary (started with arguments the benchmark reads in its main), so that neither figure carries
// what the other or the set-up left behind.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veq::bench {

struct Timing {
    double minMs = 0;
    double medianMs = 0;
};

struct Comparison {
    Timing program;
    Timing floor;
    double ratio() const { return floor.medianMs > 0 ? program.medianMs / floor.medianMs : 0; }
};

inline Timing timingOf(std::vector<double> ms) {
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    const size_t n = ms.size();
    const double median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    return {ms.front(), median};
}

template <typename Work> double millisecondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Times `work` over `runs` runs after one warm-up run.
template <typename Work> Timing timeRuns(int runs, Work&& work) {
    work();
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i)
        ms.push_back(millisecondsOf(work));
    return timingOf(std::move(ms));
}

// Times the program and its floor in turn, so that a drift in the machine's speed touches both.
template <typename Program, typename Floor>
Comparison compare(int runs, Program&& program, Floor&& floor) {
    program();
    floor();
    std::vector<double> programMs;
    std::vector<double> floorMs;
    for (int i = 0; i < runs; ++i) {
        programMs.push_back(millisecondsOf(program));
        floorMs.push_back(millisecondsOf(floor));
    }
    return {timingOf(std::move(programMs)), timingOf(std::move(floorMs))};
}

// One whole run of a program as a fresh process: its wall time and peak resident memory (KiB);
// peakKiB is -1 when it could not be started or did not end well (its own error output says
// why). Its standard output goes to `output` (thrown away by default). A run that has not ended
// after two minutes is stopped, so that a box nobody answers cannot hang the benchmark.
struct ChildRun {
    double ms = 0;
    long peakKiB = -1;
};

inline ChildRun runChild(const std::vector<std::string>& args, const char* output = "/dev/null") {
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return {};
    if (pid == 0) {
        if (std::FILE* out = std::freopen(output, "w", stdout); !out)
            _exit(126);
        alarm(120); // kept across exec
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    const bool reaped = wait4(pid, &status, 0, &usage) == pid;
    ChildRun run;
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
    if (reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        run.peakKiB = usage.ru_maxrss;
    return run;
}

// Whole runs of the program and of its floor taken in turn: their times compared, and the median
// of each one's peak memory.
struct PairedRuns {
    std::vector<double> programMs, floorMs;
    std::vector<long> programKiB, floorKiB;

    void add(const ChildRun& program, const ChildRun& floor) {
        programMs.push_back(program.ms);
        floorMs.push_back(floor.ms);
        programKiB.push_back(program.peakKiB);
        floorKiB.push_back(floor.peakKiB);
    }
    Comparison times() const { return {timingOf(programMs), timingOf(floorMs)}; }
    static long medianOf(std::vector<long> kib) {
        std::sort(kib.begin(), kib.end());
        return kib[kib.size() / 2];
    }
    long programPeak() const { return medianOf(programKiB); }
    long floorPeak() const { return medianOf(floorKiB); }
};

// Peak resident memory, in KiB, of one run of this benchmark binary with `args`; -1 when the run
// could not be started or did not end well.
inline long peakKiBOfChild(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    return runChild(all).peakKiB;
}

// The report: a heading once, then one row per figure and size. With a goal, the row says
// whether the ratio met it.
inline void printHeading(const char* benchmark, const char* floorDescription) {
    std::printf("%s\nfloor: %s\n", benchmark, floorDescription);
    std::printf("%-24s %9s %12s %12s %7s  %s\n", "figure", "size", "program", "floor", "ratio",
                "goal");
    std::fflush(stdout);
}

inline void printRow(const std::string& figure, long size, const std::string& program,
                     const std::string& floor, double ratio, std::optional<double> goal) {
    std::string verdict;
    if (goal) {
        char text[48];
        std::snprintf(text, sizeof text, "<= %.2f %s", *goal, ratio <= *goal ? "met" : "MISSED");
        verdict = text;
    }
    std::printf("%-24s %9ld %12s %12s %7.2f  %s\n", figure.c_str(), size, program.c_str(),
                floor.c_str(), ratio, verdict.c_str());
    std::fflush(stdout);
}

inline std::string millisecondsText(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

inline std::string kibText(long kib) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", kib / 1024.0);
    return text;
}

// One row of median times.
inline void printTimes(const std::string& figure, long size, const Comparison& c,
                       std::optional<double> goal = std::nullopt) {
    printRow(figure, size, millisecondsText(c.program.medianMs), millisecondsText(c.floor.medianMs),
             c.ratio(), goal);
}

// One row of peak memory.
inline void printPeaks(const std::string& figure, long size, long programKiB, long floorKiB,
                       std::optional<double> goal = std::nullopt) {
    if (programKiB <= 0 || floorKiB <= 0) {
        std::printf("%-24s %9ld  could not be measured\n", figure.c_str(), size);
        return;
    }
    printRow(figure, size, kibText(programKiB), kibText(floorKiB),
             static_cast<double>(programKiB) / static_cast<double>(floorKiB), goal);
}

} // namespace veq::bench
