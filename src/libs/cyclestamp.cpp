#include "libs/cyclestamp.h"

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#else
#include <chrono>
#endif

int cyclestamp() {
#if defined(__x86_64__) || defined(__i386__)
    return (int)(unsigned)__rdtsc();
#else
    return (int)(unsigned)std::chrono::steady_clock::now().time_since_epoch().count();
#endif
}

long long cyclespan(int from, int to) { return (int)((unsigned)to - (unsigned)from); }
