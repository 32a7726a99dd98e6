/*
 * Subtracts the stamps as unsigned, so a counter that wrapped past 32 bits still gives the true
 * span.
 */
#include "libs/cyclestamp.h"

long long cyclespan(int from, int to) { return (int)((unsigned)to - (unsigned)from); }
