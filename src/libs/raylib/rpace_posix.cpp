// Frame pacing's clock and sleep on Linux (and other POSIX systems):
// CLOCK_MONOTONIC, an absolute clock_nanosleep, and a small timer slack
// while the game paces.
#include "rpace.h"

#include <errno.h>
#include <time.h>

#include <cmath>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace {

#if defined(__linux__)
// Timer slack while pacing: the kernel may defer a wake-up this long to batch
// timers (the default is 50 us).
constexpr unsigned long SLACK_NS = 1000;

bool slackSet = false;
unsigned long previousSlack = 0;
#endif

}  // namespace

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

double PaceClock(void)
{
    struct timespec ts = {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec * 1e-9;
}

void PaceSleepUntil(double wake)
{
    struct timespec at = PaceTimespec(wake);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {}
}

void PaceOpenTimer(void)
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

void PaceCloseTimer(void)
{
#if defined(__linux__)
    if (slackSet) prctl(PR_SET_TIMERSLACK, previousSlack, 0, 0, 0);
    slackSet = false;
#endif
}
