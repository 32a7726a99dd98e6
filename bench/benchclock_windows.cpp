/*
 * Gives cpuMs as kernel plus user process time, or 0 when GetProcessTimes fails.
 */
#include <windows.h>

#include "benchstats.h"

double cpuMs() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    // FILETIME ticks are 100 ns, so 10,000 make one ms.
    auto ms = [](FILETIME t) { return (double)(((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}
