#!/usr/bin/env bash
# Runs the benchmark program under a virtual X display, from a scratch
# directory whose res/ is the repository's, so no save.cfg is touched.
# BENCH_FRAMETIMES=<file> (an absolute path) also logs every timed frame
# there, for scripts/benchplot.py, with notes beside it (<file>.about): the
# commit, and the time and load average at the start and at the end.
set -euo pipefail
build=${1:-build-release}
shift || true
repo="$(cd "$(dirname "$0")/.." && pwd)"
run="$(mktemp -d)"
trap 'rm -rf "$run"' EXIT
ln -s "$repo/res" "$run/res"
cd "$run"
export LIBGL_ALWAYS_SOFTWARE=1
log=()
note() { [ -z "${BENCH_FRAMETIMES:-}" ] || echo "$1 $(date -u +%Y-%m-%dT%H:%MZ) $(cut -d' ' -f1-3 /proc/loadavg)" >>"$BENCH_FRAMETIMES.about"; }
if [ -n "${BENCH_FRAMETIMES:-}" ]; then
  log=(--frametimes "$BENCH_FRAMETIMES")
  echo "commit $(git -C "$repo" describe --always --dirty)" >"$BENCH_FRAMETIMES.about"
fi
note start
xvfb-run -a -s "-screen 0 1920x1080x24" "$repo/$build/bench/bench_game" "$@" "${log[@]}"
note end
