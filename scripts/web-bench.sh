#!/usr/bin/env bash
# The browser build's figures beside the desktop build's, on this machine and
# in one run, in alternation (ROUNDS rounds, 3 by default): the desktop's
# start-up and paced 60 fps run (bench_game --pacing) and its frame rates at
# the browser's sizes (--browser-sizes) under a virtual display, then the page
# in headless Chromium (web/bench.js); last, one table of the frame rates
# side by side with their ratio (scripts/web-bench-summary.py).
# Usage: web-bench.sh [desktop-release-build] [page-folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-build-release}
web=${2:-build/web/site}
seconds=${3:-10}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "commit $(git describe --always --dirty), $(date -u +%Y-%m-%dT%H:%MZ), load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "${ROUNDS:-3}"); do
  echo "--- round $round"
  { bash scripts/bench.sh "$release" --pacing
    bash scripts/bench.sh "$release" --browser-sizes
    node web/bench.js "$web" "$seconds"; } | grep '^|' | tee -a "$log"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
python3 scripts/web-bench-summary.py <"$log"
