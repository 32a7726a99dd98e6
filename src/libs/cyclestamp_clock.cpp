// Processors without a counter the game reads (and the browser): a steady
// clock's ticks stand in for cycles.
#include <chrono>

#include "libs/cyclestamp.h"

int cyclestamp() { return (int)(unsigned)std::chrono::steady_clock::now().time_since_epoch().count(); }
