// The refresh rate the monitors report, set for one test through the
// platform's test seam; the real one again when it goes out of scope.
#pragma once
#include "rtest.h"

struct reportedrate {
    explicit reportedrate(int hz) { TestSetMonitorRefreshRate(hz); }
    ~reportedrate() { TestSetMonitorRefreshRate(-1); }
};
