// What the benchmark programs share: the process's CPU clock (one
// implementation per system: benchclock_posix.cpp, benchclock_windows.cpp),
// timing a step over and over, and the spread of a set of timings.
#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

// CPU time of the whole process in ms (all threads, llvmpipe's included): on a
// busy machine wall-clock figures also count the time others ran.
double cpuMs();

struct Spread {
    double median, p99, worst;
};

inline Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))]; };
    return {at(0.5), at(0.99), v.back()};
}

// Runs `step` n times; the wall and the CPU ms of each run are appended.
template <class Step> void timeeach(int n, Step step, std::vector<double> &wall, std::vector<double> &cpu) {
    using clk = std::chrono::steady_clock;
    for (int i = 0; i < n; i++) {
        auto t0 = clk::now();
        double c0 = cpuMs();
        step();
        wall.push_back(std::chrono::duration<double, std::milli>(clk::now() - t0).count());
        cpu.push_back(cpuMs() - c0);
    }
}
