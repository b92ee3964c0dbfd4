#pragma once
// A figure measured beside its floors in one run: the steps (the client's work first, then each
// anchor) run one after another in every iteration of a benchmark, the order rotated from one
// iteration to the next so that none always runs first, each timed on its thread's CPU and on the
// wall clock. Each step may prepare untimed before its run. Reported per step: the medians over
// the iterations in milliseconds ("<step>_ms" on thread CPU, "<step>_wall_ms"), and for each anchor
// the first step's median over the anchor's ("<step>_ratio", thread CPU, and "<step>_wall_ratio");
// and the median of the page faults that each step's thread took ("<step>_faults", minor faults:
// memory the step touched that the process had not, or had given back). Thread CPU is the figure
// to read on a busy machine.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace interleaved {

inline double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

inline double WallSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The minor page faults this thread has taken.
inline double ThreadFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_minflt);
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
inline void Run(benchmark::State& state, const std::vector<Step>& steps) {
    std::vector<std::vector<double>> cpu(steps.size()), wall(steps.size()), faults(steps.size());
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const std::size_t at = (round + i) % steps.size();
            const Step& step = steps[at];
            if (step.prepare) step.prepare();
            const double faultsStart = ThreadFaults();
            const double cpuStart = ThreadCpuSeconds();
            const double wallStart = WallSeconds();
            step.run();
            wall[at].push_back(WallSeconds() - wallStart);
            cpu[at].push_back(ThreadCpuSeconds() - cpuStart);
            faults[at].push_back(ThreadFaults() - faultsStart);
        }
        ++round;
    }
    const double firstCpu = Median(cpu[0]);
    const double firstWall = Median(wall[0]);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const double stepCpu = Median(cpu[i]);
        const double stepWall = Median(wall[i]);
        state.counters[steps[i].name + "_ms"] = stepCpu * 1e3;
        state.counters[steps[i].name + "_wall_ms"] = stepWall * 1e3;
        state.counters[steps[i].name + "_faults"] = Median(faults[i]);
        if (i == 0) continue;
        state.counters[steps[i].name + "_ratio"] = stepCpu > 0 ? firstCpu / stepCpu : 0;
        state.counters[steps[i].name + "_wall_ratio"] = stepWall > 0 ? firstWall / stepWall : 0;
    }
}

}  // namespace interleaved
