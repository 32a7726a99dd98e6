/*
 * Gives cpuMs as the CPU time of every thread in the process, in milliseconds.
 */
#include <time.h>

#include "benchstats.h"

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}
