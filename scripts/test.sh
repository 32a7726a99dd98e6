#!/usr/bin/env bash
# Runs the whole test suite under a virtual X display (Mesa software GL):
# every case in a process of its own, and every test program once whole.
# The display keeps running when its last client leaves (-noreset): a server
# reset refuses the next window for a moment, and tests open many windows.
# Usage: test.sh [build-dir] [extra ctest arguments...]
set -euo pipefail
build=${1:-build}
[ $# -gt 0 ] && shift
cd "$(dirname "$0")/.."
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --test-dir "$build" --output-on-failure -j2 "$@"
