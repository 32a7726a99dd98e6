// The figures the Windows build is held against the Linux build by, from the
// same sources on both: start-up to the first presented frame, then the world
// in the game's own 380 x 240 window (drawn at the internal 360 x 240) at
// 60 fps and uncapped. scripts/windows-bench.sh runs it on Linux and under
// Wine in turn. --startup stops after the first frame, for timing the whole
// process from outside.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "benchstats.h"
#include "game/game.h"
#include "game/scenes/scenes.h"
#include "raylib.h"
#include "rtest.h"

namespace {

using clk = std::chrono::steady_clock;

double msSince(clk::time_point t0) { return std::chrono::duration<double, std::milli>(clk::now() - t0).count(); }

void row(const char *what, double a, double b) { printf("| %-66s | %.3f / %.3f |\n", what, a, b); }

constexpr int FRAMES = 600;

}  // namespace

int main(int argc, char **argv) {
    const bool startupOnly = argc > 1 && strcmp(argv[1], "--startup") == 0;
    TestSetScripted(true);  // no stray window input, no pacing yet
    auto t0 = clk::now();
    double c0 = cpuMs();
    init();
    render();
    const double startWall = msSince(t0), startCpu = cpuMs() - c0;
    if (startupOnly) {
        close();
        return 0;
    }
    app.changescene = true;
    app.nextscene = 1;
    for (int i = 0; i < 5; i++) render();

    // CPU per frame as the mean over all frames: Wine's process times tick in
    // 10 ms steps, too coarse for one frame.
    auto mean = [](const std::vector<double> &v) {
        double sum = 0;
        for (double x : v) sum += x;
        return sum / (double)v.size();
    };
    std::vector<double> wall, cpu;
    TestSetScripted(false);
    SetTargetFPS(60);
    timeeach(FRAMES, render, wall, cpu);
    const Spread paced = spread(wall);
    const double pacedWallMean = mean(wall), pacedCpuMean = mean(cpu);

    wall.clear();
    cpu.clear();
    TestSetScripted(true);
    timeeach(FRAMES, render, wall, cpu);
    const Spread uncapped = spread(wall);
    const double uncappedCpuMean = mean(cpu);
    close();

    row("start-up (init) to first presented frame, wall / CPU ms", startWall, startCpu);
    row("frame at 60 fps, wall median / CPU mean ms", paced.median, pacedCpuMean);
    row("frame at 60 fps, wall mean / p99 ms", pacedWallMean, paced.p99);
    row("frame uncapped, wall median / CPU mean ms", uncapped.median, uncappedCpuMean);
    row("frame uncapped, wall p99 / worst ms", uncapped.p99, uncapped.worst);
    return 0;
}
