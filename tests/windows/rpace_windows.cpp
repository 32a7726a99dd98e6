// Frame pacing on Windows: waits become waitable-timer due times, and the
// waits sleep on that timer rather than spin.
#include <gtest/gtest.h>

#include <windows.h>

#include "rpace.h"

namespace {

TEST(frame_pacing_windows, waits_become_relative_due_times) {
    struct Case {
        double seconds;
        long long due;
    };
    const Case cases[] = {
        {0.0, 0},           {-0.5, 0},   // no wait
        {0.00000004, 0},                 // shorter than the timer's unit
        {0.0000001, -1},    {0.0005, -5000},
        {1.0 / 60, -166667},             // rounded to the nearest 100 ns
        {2.5, -25000000},
    };
    for (const Case &c : cases) EXPECT_EQ(PaceDueTime(c.seconds), c.due) << c.seconds;
}

// The process's CPU time in seconds, user and kernel
double cpuseconds() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto seconds = [](FILETIME t) { return (double)(((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime) * 1e-7; };
    return seconds(kernel) + seconds(user);
}

// A paced wait sleeps on the timer: only the short spin at its end costs CPU
// (at most 2 ms of each 10 ms wait), never the whole wait.
TEST(frame_pacing_windows, waits_sleep_on_the_timer) {
    PaceReset();
    const double before = cpuseconds(), start = PaceClock();
    for (int i = 0; i < 10; i++) PaceWaitFor(0.01);
    const double busy = cpuseconds() - before, took = PaceClock() - start;
    PaceReset();
    EXPECT_GE(took, 0.1);
    EXPECT_LT(busy, 0.05) << "of " << took << " s waiting";
}

}  // namespace
