// Frame pacing's clock and sleep on Windows: the performance counter, and a
// waitable timer of high resolution (Windows 10 1803 and later: sleeps to
// about a millisecond). Older systems get a plain timer with the system
// timer's period lowered to 1 ms while the game paces.
#include "rpace.h"

#include <windows.h>

#include <cmath>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

HANDLE timer = nullptr;
bool periodLowered = false;

double counterFrequency()
{
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return (double)f.QuadPart;
    }();
    return frequency;
}

}  // namespace

long long PaceDueTime(double seconds)
{
    if (!(seconds > 0)) return 0;
    return -std::llround(seconds * 1e7);
}

double PaceClock(void)
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return (double)now.QuadPart / counterFrequency();
}

void PaceSleepUntil(double wake)
{
    LARGE_INTEGER due;
    due.QuadPart = PaceDueTime(wake - PaceClock());
    if (due.QuadPart == 0) return;
    if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        WaitForSingleObject(timer, INFINITE);
        return;
    }
    Sleep((DWORD)(-due.QuadPart / 10000));  // whole milliseconds, never past the wake
}

void PaceOpenTimer(void)
{
    if (timer) return;
    timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (timer) return;
    timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    periodLowered = timeBeginPeriod(1) == TIMERR_NOERROR;
}

void PaceCloseTimer(void)
{
    if (timer) CloseHandle(timer);
    timer = nullptr;
    if (periodLowered) timeEndPeriod(1);
    periodLowered = false;
}
