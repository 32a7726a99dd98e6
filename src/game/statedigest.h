// What a replay checks at its end: a digest of the game's state after the
// last frame, and the few values it prints for a person to read.
#pragma once
#include <cstdint>
#include <string>

uint64_t statedigest();
// "position 12.00 3.50 -40.25, heading 90.0, tile (503, 498) 4, time of day 2 + 0.315"
std::string statesummary();
