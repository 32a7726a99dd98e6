// Frame pacing, between the frame loop (rcore.cpp) and the system's clock
// and timers; not part of raylib's API. Free of raylib.h, whose names clash
// with windows.h's.
#ifndef RPACE_H
#define RPACE_H

#include <time.h>

#if defined(__cplusplus)
extern "C" {
#endif

// rpace.cpp: frame pacing. PaceWaitFor sleeps to just before the end of the
// wait and spins the rest; how early it stops sleeping (the spin margin) is
// learned from how late its last PACE_WAKES sleeps woke.
#define PACE_WAKES 32
typedef struct PaceWakes {
    double late[PACE_WAKES];  // seconds each sleep woke after the point asked for
    int count;                // filled slots
    int next;                 // slot the next wake goes to
} PaceWakes;
void PaceRecordWake(PaceWakes *w, double late);
double PaceSpinMargin(const PaceWakes *w);
void PaceWaitFor(double seconds);
// Forgets the learned margin and gives the system's timer back.
void PaceReset(void);

// The system's side of pacing, one implementation per system
// (rpace_posix.cpp, rpace_windows.cpp):
// a steady clock in seconds, the layer's one clock (GetTime reads it too),
double PaceClock(void);
// a sleep until that clock reads about `wake`,
void PaceSleepUntil(double wake);
// and the precise timer those sleeps need while the game paces (Linux: a
// small timer slack; Windows: a high-resolution waitable timer), taken at the
// first wait and given back by PaceReset.
void PaceOpenTimer(void);
void PaceCloseTimer(void);
// POSIX: seconds on CLOCK_MONOTONIC as a timespec, nanoseconds rounded.
struct timespec PaceTimespec(double seconds);
// Windows: a wait of `seconds` as a waitable timer's relative due time
// (negative, in 100 ns units, rounded); 0 for no wait.
long long PaceDueTime(double seconds);

#if defined(__cplusplus)
}
#endif

#endif
