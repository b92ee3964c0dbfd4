#pragma once
// A figure measured beside its floors in one run: the steps (the work measured first, then each
// anchor) run one after another in every iteration of a benchmark, the order rotated from one
// iteration to the next so that none always runs first, each timed on CPU and on the wall clock.
// Each step may prepare untimed before its run. The CPU time and the page faults are those of the
// step's thread, or of the whole process for work that runs on threads of its own as well.
// Reported per step: the medians over the iterations in milliseconds ("<step>_ms" on CPU,
// "<step>_wall_ms"), the median of the page faults that the step took ("<step>_faults", minor
// faults: memory the step touched that the process had not, or had given back), and for each
// anchor the first step's median over the anchor's: "<step>_ratio" (CPU) and "<step>_wall_ratio",
// or "<first>_per_<step>" (CPU) alone. CPU time is the figure to read on a busy machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace interleaved {

// A clock's reading in milliseconds: CLOCK_THREAD_CPUTIME_ID, CLOCK_PROCESS_CPUTIME_ID or the wall
// clock, CLOCK_MONOTONIC.
inline double ClockMs(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Whose CPU time and page faults a step is measured by.
enum class Measured {
    Thread,   // the thread that runs it
    Process,  // the whole process: the step's work runs on threads of its own too
};

// How the first step's figure over an anchor's is named.
enum class Ratios {
    AnchorRatio,     // "<anchor>_ratio", "<anchor>_wall_ratio" beside it
    FirstPerAnchor,  // "<first>_per_<anchor>"
};

// The minor page faults taken so far by this thread or by the process.
inline double MinorFaults(Measured measured) {
    rusage usage{};
    ::getrusage(measured == Measured::Thread ? RUSAGE_THREAD : RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

struct Step {
    std::string name;               // the counters' prefix: "korvane", "proxy", "sort"...
    std::function<void()> prepare;  // untimed, before each run; may be empty
    std::function<void()> run;      // timed
};

inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs the steps in every iteration of state, as above, and sets the counters.
inline void Run(benchmark::State& state, const std::vector<Step>& steps, Measured measured = Measured::Thread,
                Ratios ratios = Ratios::AnchorRatio) {
    const clockid_t cpuClock =
        measured == Measured::Thread ? CLOCK_THREAD_CPUTIME_ID : CLOCK_PROCESS_CPUTIME_ID;
    std::vector<std::vector<double>> cpu(steps.size()), wall(steps.size()), faults(steps.size());
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const std::size_t at = (round + i) % steps.size();
            const Step& step = steps[at];
            if (step.prepare) step.prepare();
            const double faultsStart = MinorFaults(measured);
            const double cpuStart = ClockMs(cpuClock);
            const double wallStart = ClockMs(CLOCK_MONOTONIC);
            step.run();
            wall[at].push_back(ClockMs(CLOCK_MONOTONIC) - wallStart);
            cpu[at].push_back(ClockMs(cpuClock) - cpuStart);
            faults[at].push_back(MinorFaults(measured) - faultsStart);
        }
        ++round;
    }
    const double firstCpu = Median(cpu[0]);
    const double firstWall = Median(wall[0]);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double stepCpu = Median(cpu[i]);
        const double stepWall = Median(wall[i]);
        state.counters[steps[i].name + "_ms"] = stepCpu;
        state.counters[steps[i].name + "_wall_ms"] = stepWall;
        state.counters[steps[i].name + "_faults"] = Median(faults[i]);
        if (i == 0) continue;
        if (ratios == Ratios::FirstPerAnchor) {
            state.counters[steps[0].name + "_per_" + steps[i].name] = stepCpu > 0 ? firstCpu / stepCpu : 0;
            continue;
        }
        state.counters[steps[i].name + "_ratio"] = stepCpu > 0 ? firstCpu / stepCpu : 0;
        state.counters[steps[i].name + "_wall_ratio"] = stepWall > 0 ? firstWall / stepWall : 0;
    }
}

}  // namespace interleaved
