#!/usr/bin/env bash
# The Windows build under Wine beside the Linux build, on this machine in one
# run, in alternation (Linux, then Wine, every round): bench_frames's figures
# (start-up to the first frame, frames at 60 fps and uncapped), then the whole
# process from exec to exit after its first frame, and Wine's own start and
# exit (an empty Windows program) to read that against. Then one table of the
# medians with the ratios Wine / Linux, and the exe and zip sizes.
# Usage: windows-bench.sh [linux-release-build] [windows-build] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
linux=$repo/${1:-build-release}
win=$repo/${2:-build-win}
rounds=${3:-3}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi

run=$(mktemp -d)
out=$run/tables
mkdir -p "$out" "$run/play"
ln -s "$repo/res" "$run/play/res"
export WINEPREFIX=$run/prefix LIBGL_ALWAYS_SOFTWARE=1 WINEDEBUG=-all
trap 'wineserver --kill 2>/dev/null || true; rm -rf "$run"' EXIT
echo "making a Wine prefix"
bash scripts/wineprefix.sh "$WINEPREFIX" >/dev/null 2>&1
# One Wine server for the whole run, as a Windows session has its system
# already up: its own start is not the game's.
wineserver --persistent
cd "$run/play"

# Wall ms of one whole run of a command, its output dropped
wallms() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}
wine_run() { bash "$repo/scripts/wine-run.sh" "$@"; }
median3() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
wallms wine_run "$win/bench/empty_windows.exe" >/dev/null  # warm the file cache

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  echo "--- round $round of $rounds"
  "$linux/bench/bench_frames" 2>/dev/null | grep "^|" >"$out/ref.$round"
  wine_run "$win/bench/bench_frames.exe" 2>/dev/null | tr -d "\r" | grep "^|" >"$out/new.$round"
  linuxstarts=() winestarts=() empties=()
  for i in 1 2 3; do
    linuxstarts+=("$(wallms "$linux/bench/bench_frames" --startup)")
    winestarts+=("$(wallms wine_run "$win/bench/bench_frames.exe" --startup)")
    empties+=("$(wallms wine_run "$win/bench/empty_windows.exe")")
  done
  startrow="start-up from exec to exit after the first frame, ms"
  echo "| $startrow | $(median3 "${linuxstarts[@]}") |" >>"$out/ref.$round"
  echo "| $startrow | $(median3 "${winestarts[@]}") |" >>"$out/new.$round"
  echo "| an empty program, exec to exit (Wine's own start), ms | $(median3 "${empties[@]}") |" >>"$out/new.$round"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$repo/scripts/benchtable.py" "$out" "$rounds" Linux "Windows under Wine"

zip=$(ls "$repo"/quarnvale-*-win64.zip 2>/dev/null | head -1 || true)
echo
echo "quarnvale.exe: $(stat -c %s "$win/quarnvale.exe" 2>/dev/null || echo "not built") bytes"
echo "zip: ${zip:+$(basename "$zip") $(stat -c %s "$zip") bytes}${zip:-not made (make package-windows)}"
