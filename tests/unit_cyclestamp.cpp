// The cycle stamps of the timing lines: spans across the 32-bit wrap, and a
// counter that runs forward on every system the game is built for.
#include <gtest/gtest.h>

#include "libs/cyclestamp.h"

namespace {

TEST(cyclestamp, spans_wrap_in_32_bits) {
    struct Case {
        int from, to;
        long long span;
    };
    const Case cases[] = {
        {0, 0, 0},
        {100, 350, 250},
        {-10, 5, 15},
        {2147483600, -2147483600, 96},  // across the top of the int range
        {-1, 0, 1},                     // across the unsigned wrap
        {5, 3, -2},                     // an earlier stamp: a small negative span
    };
    for (const Case &c : cases) EXPECT_EQ(cyclespan(c.from, c.to), c.span) << c.from << " to " << c.to;
}

TEST(cyclestamp, the_counter_runs_forward) {
    int first = cyclestamp();
    volatile unsigned sink = 0;
    for (unsigned i = 0; i < 1000000; i++) sink = sink + i;
    long long span = cyclespan(first, cyclestamp());
    EXPECT_GT(span, 0);
}

}  // namespace
