// Prints one table of the figures the game is tuned by: noise cost per
// sample, the terrain and texture passes, whole frames, start-up, pacing and
// memory. Run it with `make bench` (Release build, virtual display).
// --frametimes FILE also writes every frame of the timed runs there, for the
// plot scripts/benchplot.py draws.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "benchstats.h"
#include "config.h"
#include "game/game.h"
#include "game/scenes/scenes.h"
#include "game/scenes/world/world.h"
#include "raylib.h"
#include "rtest.h"
#include "libs/simplex.h"

namespace {

using clk = std::chrono::steady_clock;

double msSince(clk::time_point t0) { return std::chrono::duration<double, std::milli>(clk::now() - t0).count(); }


// Median of n timed runs of f, in milliseconds.
double medianMs(int n, const std::function<void()> &f) {
    std::vector<double> t;
    for (int i = 0; i < n; i++) {
        auto t0 = clk::now();
        f();
        t.push_back(msSince(t0));
    }
    return spread(t).median;
}

long residentKb() {
    FILE *f = fopen("/proc/self/statm", "r");
    long pages = 0, rss = 0;
    if (f) {
        if (fscanf(f, "%ld %ld", &pages, &rss) != 2) rss = 0;
        fclose(f);
    }
    return rss * 4;
}

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The table is printed at the end, clear of the game's own log lines.
std::vector<std::string> table;

void tableRow(const char *what, const std::string &figure) {
    char line[256];
    snprintf(line, sizeof line, "| %-66s | %-34s |", what, figure.c_str());
    table.push_back(line);
}

std::string fmt(const char *f, double a, double b = 0, double c = 0) {
    char buf[128];
    snprintf(buf, sizeof buf, f, a, b, c);
    return buf;
}

// Noise cost: n samples walking a lattice-unaligned line.
double noiseNs(const FastNoiseLite &n, int dims) {
    const int count = 400000;
    volatile float sink = 0;
    auto t0 = clk::now();
    float acc = 0;
    for (int i = 0; i < count; i++) {
        float a = i * 0.37f, b = i * 0.11f + 3.0f, c = i * 0.23f - 7.0f;
        if (dims == 2) acc += n.GetNoise(a, b);
        else if (dims == 3) acc += n.GetNoise(a, b, c);
        else acc += n.GetNoise(a, b, c, 0.01f);
    }
    sink = acc;
    (void)sink;
    return msSince(t0) * 1e6 / count;
}

void benchNoise() {
    FastNoiseLite value2;
    value2.SetNoiseType(FastNoiseLite::NoiseType_Value);
    value2.SetFrequency(0.1f);
    tableRow("noise 2D Value (terrain), ns/sample", fmt("%.1f", noiseNs(value2, 2)));

    FastNoiseLite value3;
    value3.SetNoiseType(FastNoiseLite::NoiseType_Value);
    value3.SetFrequency(1.0f);
    tableRow("noise 3D Value (grass), ns/sample", fmt("%.1f", noiseNs(value3, 3)));

    FastNoiseLite water;
    water.SetNoiseType(FastNoiseLite::NoiseType_OpenSimplex2S);
    water.SetFrequency(0.22f);
    water.SetFractalType(FastNoiseLite::FractalType_PingPong);
    water.SetFractalOctaves(2);
    water.SetFractalPingPongStrength(1.339f);
    tableRow("noise 3D OpenSimplex2S ping-pong x2 (water), ns/sample", fmt("%.1f", noiseNs(water, 3)));

    FastNoiseLite lava = water;
    lava.SetNoiseType(FastNoiseLite::NoiseType_Perlin);
    lava.SetFrequency(0.1f);
    tableRow("noise 3D Perlin ping-pong x2 (lava), ns/sample", fmt("%.1f", noiseNs(lava, 3)));

    FastNoiseLite sky = lava;
    sky.SetFrequency(0.5f);
    sky.SetFractalOctaves(4);
    tableRow("noise 4D Perlin ping-pong x4 (sky), ns/sample", fmt("%.1f", noiseNs(sky, 4)));
}

// One CSV line per frame (series, frame, wall ms, CPU ms; CPU left empty
// where it is not measured frame by frame).
FILE *frameLog = nullptr;

void logFrames(const char *series, const std::vector<double> &wall, const std::vector<double> &cpu) {
    if (!frameLog) return;
    for (size_t i = 0; i < wall.size(); i++) {
        fprintf(frameLog, "%s,%zu,%.4f,", series, i, wall[i]);
        if (i < cpu.size()) fprintf(frameLog, "%.4f", cpu[i]);
        fputc('\n', frameLog);
    }
}

struct Frames {
    Spread wall, cpu;
    double tickMean = 0, tickWorst = 0;  // CPU ms of the frames that ran a texture tick
    int ticks = 0;
};

// Frames through the real shell frame function: update, render, present.
// Frames whose update ran a texture tick are also gathered on their own.
// A named series goes to the frame log.
Frames timeframes(int n, const char *series = nullptr) {
    std::vector<double> wall, cpu, tick;
    std::vector<bool> ticked;
    timeeach(n, [&] {
        render();
        ticked.push_back(world.texturesupdt == 0);
    }, wall, cpu);
    for (int i = 0; i < n; i++)
        if (ticked[i]) tick.push_back(cpu[i]);
    if (series) logFrames(series, wall, cpu);
    Frames f;
    f.wall = spread(wall);
    f.cpu = spread(cpu);
    f.ticks = (int)tick.size();
    for (double ms : tick) {
        f.tickMean += ms / tick.size();
        f.tickWorst = std::max(f.tickWorst, ms);
    }
    return f;
}

// n frames, timed and logged as `what`, and their rows.
void frameRows(const char *what, int n) {
    const Frames f = timeframes(n, what);
    tableRow((std::string(what) + ", wall median/p99/worst ms").c_str(),
             fmt("%.2f / %.2f / %.2f", f.wall.median, f.wall.p99, f.wall.worst));
    tableRow((std::string(what) + ", CPU median/p99/worst ms").c_str(),
             fmt("%.2f / %.2f / %.2f", f.cpu.median, f.cpu.p99, f.cpu.worst));
    tableRow((std::string(what) + ", tick frames CPU mean/worst ms").c_str(),
             fmt("%.2f / %.2f (%.0f ticks)", f.tickMean, f.tickWorst, f.ticks));
    tableRow((std::string(what) + ", tick frame CPU mean / median").c_str(),
             fmt("%.2fx", f.cpu.median > 0 ? f.tickMean / f.cpu.median : 0));
}

// updatetextures with one sky band on an atlas of the given width.
double texturesAt(int atlasWidth) {
    Image keepSheet = world.sheet;
    Texture2D keepTex = world.tilesheet;
    world.sheet = GenImageColor(atlasWidth, atlasWidth, Color{0, 255, 0, 255});
    world.tilesheet = LoadTextureFromImage(world.sheet);
    double ms = medianMs(15, [] { updatetextures(); });
    UnloadTexture(world.tilesheet);
    UnloadImage(world.sheet);
    world.sheet = keepSheet;
    world.tilesheet = keepTex;
    return ms;
}

void tapKey(int key) {
    TestKeyDown(key);
    render();
    TestKeyUp(key);
    render();
}

// Pacing: real clock, target 60 frames per second. The CPU per frame is what
// an idle game costs a laptop battery: the frame's work plus any spinning.
// n frames on the real clock at a 60 fps cap, as a player runs the game:
// their intervals in milliseconds.
std::vector<double> pacedIntervals(int n) {
    TestSetScripted(false);
    SetTargetFPS(60);
    std::vector<double> intervals;
    auto last = clk::now();
    for (int i = 0; i < n; i++) {
        render();
        auto now = clk::now();
        intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    return intervals;
}

void pacingRows() {
    double cpu0 = cpuMs();
    auto start = clk::now();
    const std::vector<double> intervals = pacedIntervals(600);
    double total = msSince(start) / 1000.0;
    double cpu = (cpuMs() - cpu0) / 600;
    logFrames("frame interval at 60 fps", intervals, {});
    Spread p = spread(intervals);
    tableRow("600 frames at 60 fps, s (target 10.000)", fmt("%.3f (%+.2f%%)", total, (total - 10.0) * 10.0));
    tableRow("frame interval at 60 fps, median/p99/worst ms", fmt("%.3f / %.3f / %.3f", p.median, p.p99, p.worst));
    tableRow("CPU per frame at 60 fps, idle, ms", fmt("%.3f", cpu));
}

// The sizes the browser build is measured at (web/bench.js), internal
// resolution on and off: frames per second at the 60 fps cap over 5 s, and
// uncapped, for the browser's to be set beside.
void browserSizeRows() {
    for (const auto &size : {std::pair{380, 240}, std::pair{1280, 720}}) {
        for (const bool internal : {true, false}) {
            cfg.internalres = internal;
            SetWindowSize(size.first, size.second);
            for (int i = 0; i < 5; i++) render();
            double sum = 0;
            for (double ms : pacedIntervals(300)) sum += ms;
            TestSetScripted(true);
            const Frames f = timeframes(120);
            // Appended to a string, not a literal joined to one: GCC 12's
            // -Wrestrict misreads the insert at the front the latter does (-O3).
            std::string at = "desktop: ";
            at += std::to_string(size.first) + "x" + std::to_string(size.second) + ", internal res " +
                  (internal ? "on" : "off");
            tableRow((at + ": fps at the 60 fps cap / uncapped").c_str(),
                     fmt("%.1f / %.1f", 300 * 1000.0 / sum, 1000.0 / f.wall.median));
        }
    }
    cfg.internalres = true;
}

// 20 s of walking (1200 updates, W held, turning a little), uncapped: the
// worst frame against the median shows hitches such as texture tick frames.
void walkingRows() {
    TestKeyDown(KEY_W);
    TestKeyDown(KEY_RIGHT);
    render();
    Frames f = timeframes(1200);
    TestKeyUp(KEY_RIGHT);
    TestKeyUp(KEY_W);
    render();
    tableRow("walking 20 s (1200 frames), wall median/worst ms", fmt("%.2f / %.2f", f.wall.median, f.wall.worst));
    tableRow("walking 20 s (1200 frames), CPU median/worst ms", fmt("%.2f / %.2f", f.cpu.median, f.cpu.worst));
    tableRow("walking 20 s, worst / median frame, wall / CPU",
             fmt("%.2fx / %.2fx", f.wall.worst / f.wall.median, f.cpu.worst / f.cpu.median));
}

double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Start-up as a player sees it: this program started afresh with --startup,
// from exec to main (loading, dynamic linking, global constructors) and to the
// first presented frame. The child reports its clock readings on a pipe.
void startupRows() {
    const char *self = "/proc/self/exe";
    std::vector<double> toMain, toFrame;
    for (int i = 0; i < 5; i++) {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string fd = std::to_string(fds[1]);
        char *args[] = {const_cast<char *>(self), const_cast<char *>("--startup"), fd.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        double t0 = monotonicMs();
        int failed = posix_spawn(&pid, self, &actions, nullptr, args, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        double at[2] = {0, 0};
        bool got = !failed && read(fds[0], at, sizeof at) == (ssize_t)sizeof at;
        ::close(fds[0]);
        if (!failed) waitpid(pid, nullptr, 0);
        if (!got) return;
        toMain.push_back(at[0] - t0);
        toFrame.push_back(at[1] - t0);
    }
    tableRow("start-up from exec: to main / to first presented frame, ms",
             fmt("%.1f / %.1f", spread(toMain).median, spread(toFrame).median));
}

}  // namespace

int main(int argc, char **argv) {
    double mainAt = monotonicMs();
    bool longRun = false;
    int frameCount = 1000;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--long") == 0) longRun = true;
        if (strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frameCount = std::max(10, atoi(argv[++i]));
        if (strcmp(argv[i], "--frametimes") == 0 && i + 1 < argc) {
            frameLog = fopen(argv[++i], "w");
            if (!frameLog) perror(argv[i]);
            else fprintf(frameLog, "series,frame,wall_ms,cpu_ms\n");
        }
    }
    // --startup [fd]: start-up and one frame only, for running under a
    // profiler; with fd, the clock at main and at the first frame are written
    // there. --pacing: the 60 fps run alone, to compare pacing at one load.
    bool startupOnly = argc > 1 && strcmp(argv[1], "--startup") == 0;
    // --profile small|large N: N world frames at 360x240 or at 1920x1080 with
    // internal resolution off, nothing else, for running under perf
    if (argc > 3 && strcmp(argv[1], "--profile") == 0) {
        TestSetScripted(true);
        init();
        app.changescene = true;
        app.nextscene = 1;
        if (strcmp(argv[2], "large") == 0) {
            cfg.internalres = false;
            SetWindowSize(1920, 1080);
        }
        for (int i = 0; i < 5; i++) render();
        Frames f = timeframes(atoi(argv[3]));
        printf("frame wall median %.2f ms, CPU median %.2f ms\n", f.wall.median, f.cpu.median);
        close();
        return 0;
    }
    // --browser-sizes: frame rates at the sizes the browser build is measured at
    if (argc > 1 && strcmp(argv[1], "--browser-sizes") == 0) {
        TestSetScripted(true);
        init();
        app.changescene = true;
        app.nextscene = 1;
        browserSizeRows();
        for (const std::string &line : table) printf("%s\n", line.c_str());
        close();
        return 0;
    }
    if (startupOnly || (argc > 1 && strcmp(argv[1], "--pacing") == 0)) {
        TestSetScripted(true);
        auto t0 = clk::now();
        init();
        render();
        tableRow("start-up (init) to first presented frame, wall ms", fmt("%.1f", msSince(t0)));
        if (startupOnly && argc > 2) {
            double at[2] = {mainAt, monotonicMs()};
            if (write(atoi(argv[2]), at, sizeof at) != (ssize_t)sizeof at) perror("--startup");
        }
        if (!startupOnly) {
            app.changescene = true;
            app.nextscene = 1;
            for (int i = 0; i < 5; i++) render();
            pacingRows();
            for (const std::string &line : table) printf("%s\n", line.c_str());
        }
        close();
        if (frameLog) fclose(frameLog);
        return 0;
    }
    tableRow("measure", "figure");
    table.push_back(std::string("|") + std::string(68, '-') + "|" + std::string(36, '-') + "|");
    benchNoise();

    TestSetScripted(true);  // no pacing, no stray window input
    auto t0 = clk::now();
    double cpu0 = cpuMs();
    init();
    render();
    double wall = msSince(t0);
    tableRow("start-up (init) to first presented frame, wall / CPU ms", fmt("%.1f / %.1f", wall, cpuMs() - cpu0));
    startupRows();

    tableRow("updatechunks, drawn world, ms", fmt("%.2f", medianMs(5, [] { world.updatechunks(); })));
    world.drawnworld = false;
    tableRow("updatechunks, generated world, ms", fmt("%.2f", medianMs(5, [] { world.updatechunks(); })));
    world.drawnworld = true;
    world.updatechunks();

    for (int w : {256, 512, 1024}) {
        std::string what = "updatetextures + one sky band, ";
        what += std::to_string(w / 16) + " px cells, ms";
        tableRow(what.c_str(), fmt("%.3f", texturesAt(w)));
    }
    // The first run paints the whole sky three times over.
    tableRow("start-up updatetextures (triple sky paint), ms", fmt("%.2f", medianMs(3, [] {
                                                                       world.first = true;
                                                                       updatetextures();
                                                                   })));

    // Into the world, then whole frames.
    app.changescene = true;
    app.nextscene = 1;
    for (int i = 0; i < 5; i++) render();
    frameRows("frame 360x240", frameCount);
    walkingRows();

    cfg.internalres = false;
    SetWindowSize(1920, 1080);
    for (int i = 0; i < 5; i++) render();
    frameRows("frame 1920x1080 internal res off", frameCount);
    cfg.internalres = true;
    SetWindowSize(380, 240);
    for (int i = 0; i < 5; i++) render();

    pacingRows();
    TestSetScripted(true);

    if (longRun) {
        // Every 1000th frame reloads the tile shader and rebuilds the map (F11).
        long at[3] = {residentKb(), 0, 0};
        for (int i = 0; i < 20000; i++) {
            if (i % 1000 == 999) tapKey(KEY_F11);
            else render();
            if (i == 9999) at[1] = residentKb();
        }
        at[2] = residentKb();
        tableRow("resident memory at 0 / 10000 / 20000 frames + F11, KiB",
                 fmt("%.0f / %.0f / %.0f", (double)at[0], (double)at[1], (double)at[2]));
    }
    tableRow("peak resident memory, KiB", fmt("%.0f", (double)peakKb()));
    close();
    fflush(stdout);
    printf("\n");
    for (const std::string &line : table) printf("%s\n", line.c_str());
    if (frameLog) fclose(frameLog);
    return 0;
}
