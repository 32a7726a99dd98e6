// Frame pacing: the deadline grid, the spin margin learnt from recent
// wake-ups, and waits that never end early.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rinternal.h"

#if !defined(_WIN32)
#include <sys/prctl.h>
#include <time.h>
#endif

namespace {

TEST(frame_pacing, deadlines_follow_a_fixed_grid) {
    struct Case {
        const char *what;
        double last, now, want;
    };
    const double P = 0.25;  // exact in binary, so the sums compare exactly
    const Case cases[] = {
        {"no schedule yet: starts at now", -1.0, 3.1, 3.1},
        {"early frame waits one period after the last", 2.0, 2.1, 2.25},
        {"a frame exactly on time", 2.0, 2.25, 2.25},
        {"late frame keeps the grid (the next one catches up)", 2.0, 2.4, 2.25},
        {"exactly one period late still keeps the grid", 2.0, 2.5, 2.25},
        {"more than a period late starts afresh", 2.0, 2.6, 2.6},
    };
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(NextFrameDeadline(c.last, c.now, P), c.want) << c.what;
}

TEST(frame_pacing, error_does_not_accumulate_over_a_run) {
    // Every frame wakes 3 ms late; the deadlines stay on the grid.
    const double P = 1.0 / 64;
    double deadline = NextFrameDeadline(-1.0, 10.0, P);
    for (int i = 1; i <= 600; i++) deadline = NextFrameDeadline(deadline, deadline + 0.003, P);
    EXPECT_NEAR(deadline, 10.0 + 600 * P, 1e-9);
}

TEST(frame_pacing, spin_margin_follows_the_recent_wake_ups) {
    // Each case feeds wake-up lateness (seconds) into a fresh history.
    struct Case {
        const char *what;
        std::vector<double> late;
        double want;
    };
    auto times = [](int n, double late) { return std::vector<double>(n, late); };
    auto join = [](std::vector<double> a, const std::vector<double> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"nothing measured yet: the whole old spin", {}, 0.002},
        {"three wakes are too few to learn from", times(3, 0.00001), 0.002},
        {"steady 80 us wakes: 80 us plus the guard", times(40, 0.00008), 0.00013},
        {"two late wakes in ten are passed over", join(times(8, 0.00008), times(2, 0.0015)), 0.00013},
        {"three in ten set the margin", join(times(7, 0.00008), times(3, 0.001)), 0.00105},
        {"preemptions past any spin do not count", join(times(9, 0.00008), times(3, 0.009)), 0.00013},
        {"nothing a spin could save: the whole old spin", times(5, 0.005), 0.002},
        {"late wakes just inside the longest spin count", times(5, 0.0019999), 0.002},
        {"punctual wakes still leave the floor", times(5, 0.0), 0.0001},
        {"early (negative) readings count as punctual", times(5, -0.001), 0.0001},
        {"late wakes roll out of the window", join(times(PACE_WAKES, 0.001), times(PACE_WAKES, 0.0001)), 0.00015},
    };
    for (const Case &c : cases) {
        PaceWakes w = {};
        for (double late : c.late) PaceRecordWake(&w, late);
        EXPECT_NEAR(PaceSpinMargin(&w), c.want, 1e-12) << c.what;
        EXPECT_LE(w.count, PACE_WAKES) << c.what;
    }
}

// Waits measured on the pacing clock itself: the spin never lets one end
// before its time, whatever the sleep did.
TEST(frame_pacing, waits_never_end_early) {
    for (double wait : {0.0, -0.01, 0.00005, 0.0005, 0.003}) {
        double before = PaceClock();
        PaceWaitFor(wait);
        EXPECT_GE(PaceClock() - before, wait) << wait;
    }
    PaceReset();
}

#if !defined(_WIN32)
TEST(frame_pacing, deadlines_become_normalised_timespecs) {
    struct Case {
        double seconds;
        long sec, nsec;
    };
    const Case cases[] = {
        {0.0, 0, 0},
        {-1.5, 0, 0},
        {12.25, 12, 250000000},
        {3.0000000004, 3, 0},
        {3.9999999996, 4, 0},  // rounds up into the next second
        {7.123456789, 7, 123456789},
    };
    for (const Case &c : cases) {
        struct timespec ts = PaceTimespec(c.seconds);
        EXPECT_EQ((long)ts.tv_sec, c.sec) << c.seconds;
        EXPECT_EQ(ts.tv_nsec, c.nsec) << c.seconds;
        EXPECT_GE(ts.tv_nsec, 0);
        EXPECT_LT(ts.tv_nsec, 1000000000L);
    }
}

TEST(frame_pacing, the_timer_slack_is_lowered_while_pacing_and_given_back) {
    int before = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    ASSERT_GT(before, 1000);
    PaceWaitFor(0.0005);
    // While pacing the kernel may not defer wake-ups by its default 50 us
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1000);
    PaceReset();
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
}
#endif

}  // namespace
