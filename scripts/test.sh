#!/usr/bin/env bash
# Runs the whole test suite under a virtual X display (Mesa software GL).
# Usage: test.sh [build-dir] [extra ctest arguments...]
set -euo pipefail
build=${1:-build}
[ $# -gt 0 ] && shift
cd "$(dirname "$0")/.."
export LIBGL_ALWAYS_SOFTWARE=1
exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$build" --output-on-failure -j2 "$@"
