#!/usr/bin/env bash
# The browser build's figures beside the desktop build's, on this machine and
# in one run, twice in alternation: the desktop's paced 60 fps run and
# start-up (bench_game --pacing under a virtual display), then the page in
# headless Chromium (web/bench.js).
# Usage: web-bench.sh [desktop-release-build] [page-folder] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
release=${1:-build-release}
web=${2:-build-web/site}
seconds=${3:-10}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in 1 2; do
  echo "--- round $round"
  bash scripts/bench.sh "$release" --pacing | grep '^|'
  node web/bench.js "$web" "$seconds"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
