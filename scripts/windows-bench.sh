#!/usr/bin/env bash
# The Windows build under Wine beside the Linux build, on this machine in one
# run, in alternation (Linux, then Wine, every round): bench_frames's figures
# (start-up to the first frame, frames at 60 fps and uncapped), then the whole
# process from exec to exit after its first frame, read against what comes
# before the game's own start: a program that only opens the window with its
# GL context and presents one frame (empty_window, both systems), and Wine's
# own start and exit (an empty Windows program). Then one table of the
# medians with the ratios Wine / Linux, and the exe and zip sizes.
# As on a desktop: a window manager runs (openbox, setup group bench; without
# one Wine waits for it at every window), and Wine's server with its desktop
# process stays up between runs (a Windows session has its system running).
# Usage: windows-bench.sh [linux-release-build] [windows-build] [rounds]
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
linux=$repo/${1:-build-release}
win=$repo/${2:-build/win}
rounds=${3:-3}
if [ -z "${DISPLAY:-}" ]; then
  QV_BENCH_OWN_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash "$0" "$@"
fi
wm=""
if [ -n "${QV_BENCH_OWN_DISPLAY:-}" ]; then
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
    echo "window manager: openbox"
  else
    echo "window manager: none (bash scripts/setup.sh bench installs openbox): Wine's figures include its wait for one"
  fi
fi

run=$(mktemp -d)
out=$run/tables
mkdir -p "$out" "$run/play"
ln -s "$repo/res" "$run/play/res"
export WINEPREFIX=$run/prefix LIBGL_ALWAYS_SOFTWARE=1 WINEDEBUG=-all
trap 'wineserver --kill 2>/dev/null || true; if [ -n "$wm" ]; then kill $wm; fi; rm -rf "$run"' EXIT
echo "making a Wine prefix"
bash scripts/wineprefix.sh "$WINEPREFIX" >/dev/null 2>&1
# One Wine server for the whole run, with its services and desktop process
# (explorer.exe /desktop, which owns the windows) started once and kept, as a
# Windows session has its system already up: their start is not the game's.
wineserver --persistent
WINEDLLOVERRIDES="mscoree,mshtml=" wine wineboot >/dev/null 2>&1
cd "$run/play"

# Wall ms of one whole run of a command, its output dropped
wallms() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1
  local t1=$EPOCHREALTIME
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }'
}
wine_run() { bash "$repo/scripts/wine-run.sh" "$@"; }
# Warm the file cache, and the desktop process up
wallms wine_run "$win/bench/empty_window.exe" >/dev/null
wallms "$linux/bench/empty_window" >/dev/null
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  echo "--- round $round of $rounds"
  "$linux/bench/bench_frames" 2>/dev/null | grep "^|" >"$out/ref.$round"
  wine_run "$win/bench/bench_frames.exe" 2>/dev/null | tr -d "\r" | grep "^|" >"$out/new.$round"
  linuxstarts=() winestarts=() linuxwindows=() winewindows=() empties=()
  for i in 1 2 3; do
    linuxstarts+=("$(wallms "$linux/bench/bench_frames" --startup)")
    winestarts+=("$(wallms wine_run "$win/bench/bench_frames.exe" --startup)")
    linuxwindows+=("$(wallms "$linux/bench/empty_window")")
    winewindows+=("$(wallms wine_run "$win/bench/empty_window.exe")")
    empties+=("$(wallms wine_run "$win/bench/empty_windows.exe")")
  done
  row() { echo "| $1 | $2 |" >>"$3"; }
  startrow="start-up from exec to exit after the first frame, ms"
  windowrow="a window and GL context, one frame, exec to exit (empty_window), ms"
  ownrow="the game's own start: the first less the second, ms"
  for side in ref new; do
    if [ $side = ref ]; then starts=("${linuxstarts[@]}") windows=("${linuxwindows[@]}")
    else starts=("${winestarts[@]}") windows=("${winewindows[@]}"); fi
    start=$(median "${starts[@]}") window=$(median "${windows[@]}")
    row "$startrow" "$start" "$out/$side.$round"
    row "$windowrow" "$window" "$out/$side.$round"
    row "$ownrow" "$(awk -v a="$start" -v b="$window" 'BEGIN { printf "%.1f", a - b }')" "$out/$side.$round"
  done
  row "an empty program, exec to exit (Wine's own start), ms" "$(median "${empties[@]}")" "$out/new.$round"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$repo/scripts/benchtable.py" "$out" "$rounds" Linux "Windows under Wine"

zip=$(ls "$repo/quarnvale-$(cat "$repo/VERSION")-win64.zip" 2>/dev/null || true)
echo
echo "quarnvale.exe: $(stat -c %s "$win/quarnvale.exe" 2>/dev/null || echo "not built") bytes"
if [ -n "$zip" ]; then echo "zip: $(basename "$zip") $(stat -c %s "$zip") bytes"; else echo "zip: not made (make package-windows)"; fi
