// Frame pacing: sleep to an absolute point just before the frame's deadline,
// then spin the rest. The spin covers only how late recent sleeps woke, so a
// paced frame costs next to no CPU while it waits.
#include "rinternal.h"

#include <errno.h>
#include <time.h>

#include <algorithm>
#include <cmath>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

// Sleeps wake no later than this after the point asked for, with the timer
// slack below and a machine that is not overloaded.
constexpr double MIN_MARGIN = 0.0001;
// Today's old fixed spin: the margin never grows past it.
constexpr double MAX_MARGIN = 0.002;
// Added to the measured lateness: the spin starts a little early.
constexpr double GUARD = 0.00005;
PaceWakes wakes;
bool slackSet = false;
#if defined(__linux__)
// Timer slack while pacing: the kernel may defer a wake-up this long to batch
// timers (the default is 50 us).
constexpr unsigned long SLACK_NS = 1000;
unsigned long previousSlack = 0;
#endif

double monotonic()
{
    struct timespec ts = {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

void setSlack()
{
#if defined(__linux__)
    if (slackSet) return;
    int old = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (old > 0 && prctl(PR_SET_TIMERSLACK, SLACK_NS, 0, 0, 0) == 0) {
        previousSlack = (unsigned long)old;
        slackSet = true;
    }
#endif
}

}  // namespace

void PaceRecordWake(PaceWakes *w, double late)
{
    w->late[w->next] = std::max(late, 0.0);
    w->next = (w->next + 1) % PACE_WAKES;
    if (w->count < PACE_WAKES) w->count++;
}

double PaceSpinMargin(const PaceWakes *w)
{
    if (w->count < 4) return MAX_MARGIN;
    // Wakes later than the longest spin were preemptions no spin could have
    // saved; of the others, the margin covers three in four. The rest end a
    // little late, which the fixed grid makes up next frame, so a loaded
    // machine's stragglers do not make every frame spin.
    double savable[PACE_WAKES];
    int n = 0;
    for (int i = 0; i < w->count; i++)
        if (w->late[i] <= MAX_MARGIN) savable[n++] = w->late[i];
    if (n == 0) return MAX_MARGIN;
    std::sort(savable, savable + n);
    int rank = (3 * n + 3) / 4;  // nearest rank of the 75th percentile
    return std::clamp(savable[rank - 1] + GUARD, MIN_MARGIN, MAX_MARGIN);
}

struct timespec PaceTimespec(double seconds)
{
    struct timespec ts = {};
    if (seconds <= 0) return ts;
    ts.tv_sec = (time_t)seconds;
    long ns = std::lround((seconds - (double)ts.tv_sec) * 1e9);
    if (ns >= 1000000000L) {
        ts.tv_sec++;
        ns -= 1000000000L;
    }
    ts.tv_nsec = ns;
    return ts;
}

void PaceWaitFor(double seconds)
{
    if (!(seconds > 0)) return;
    setSlack();
    double start = monotonic();
    double end = start + seconds;
    double wake = end - PaceSpinMargin(&wakes);
    if (wake > start) {
        struct timespec at = PaceTimespec(wake);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {}
        PaceRecordWake(&wakes, monotonic() - wake);
    }
    while (monotonic() < end) {}
}

void PaceReset(void)
{
    wakes = PaceWakes{};
#if defined(__linux__)
    if (slackSet) prctl(PR_SET_TIMERSLACK, previousSlack, 0, 0, 0);
#endif
    slackSet = false;
}
