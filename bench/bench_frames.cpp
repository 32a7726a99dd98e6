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

void row(const char *what, double wall, double cpu) { printf("| %-66s | %.3f / %.3f |\n", what, wall, cpu); }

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
    changescene = true;
    nextscene = 1;
    for (int i = 0; i < 5; i++) render();

    std::vector<double> wall, cpu;
    TestSetScripted(false);
    SetTargetFPS(60);
    timeeach(FRAMES, render, wall, cpu);
    const Spread paced = spread(wall), pacedCpu = spread(cpu);
    double pacedWallMean = 0, pacedCpuMean = 0;
    for (int i = 0; i < FRAMES; i++) {
        pacedWallMean += wall[i] / FRAMES;
        pacedCpuMean += cpu[i] / FRAMES;
    }

    wall.clear();
    cpu.clear();
    TestSetScripted(true);
    timeeach(FRAMES, render, wall, cpu);
    const Spread uncapped = spread(wall), uncappedCpu = spread(cpu);
    close();

    row("start-up (init) to first presented frame, wall / CPU ms", startWall, startCpu);
    row("frame at 60 fps, median wall / CPU ms", paced.median, pacedCpu.median);
    row("frame at 60 fps, mean wall / CPU ms", pacedWallMean, pacedCpuMean);
    row("frame uncapped, median wall / CPU ms", uncapped.median, uncappedCpu.median);
    row("frame uncapped, p99 wall / CPU ms", uncapped.p99, uncappedCpu.p99);
    return 0;
}
