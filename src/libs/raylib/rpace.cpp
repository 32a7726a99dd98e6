// Frame pacing: sleep to a point just before the frame's deadline, then spin
// the rest. The spin covers only how late recent sleeps woke, so a paced
// frame costs next to no CPU while it waits. The clock and the sleep are the
// system's own: rpace_posix.cpp, rpace_windows.cpp.
#include "rpace.h"

#include <algorithm>

namespace {

// Sleeps wake no later than this after the point asked for, with a precise
// timer and a machine that is not overloaded.
constexpr double MIN_MARGIN = 0.0001;
// Today's old fixed spin: the margin never grows past it.
constexpr double MAX_MARGIN = 0.002;
// Added to the measured lateness: the spin starts a little early.
constexpr double GUARD = 0.00005;

PaceWakes wakes;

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

void PaceWaitFor(double seconds)
{
    if (!(seconds > 0)) return;
    PaceOpenTimer();
    double start = PaceClock();
    double end = start + seconds;
    double wake = end - PaceSpinMargin(&wakes);
    if (wake > start) {
        PaceSleepUntil(wake);
        PaceRecordWake(&wakes, PaceClock() - wake);
    }
    while (PaceClock() < end) {}
}

void PaceReset(void)
{
    wakes = PaceWakes{};
    PaceCloseTimer();
}
