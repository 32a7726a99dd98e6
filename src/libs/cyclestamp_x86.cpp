// x86: the processor's time-stamp counter.
#include <x86intrin.h>

#include "libs/cyclestamp.h"

int cyclestamp() { return (int)(unsigned)__rdtsc(); }
