// Cycle stamps for the timing lines the terrain and texture passes log.
#pragma once

// A running cycle count's low 32 bits: the processor's time-stamp counter on
// x86, a steady clock's ticks elsewhere.
int cyclestamp();

// Cycles from one stamp to a later one, in wrapping 32-bit arithmetic.
long long cyclespan(int from, int to);
