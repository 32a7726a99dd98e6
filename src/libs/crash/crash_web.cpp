// In the browser a WebAssembly trap or abort ends in the page's own error
// handling (web/): there is no signal to catch and nowhere beside save.cfg to
// write, so no report is made here.
#include "crash.h"
#include "crash_report.h"

namespace crash {

void install(const char *directory, const char *version, const char *commit, const char *platform) {
    keep(directory, version, commit, platform);
}

}  // namespace crash
