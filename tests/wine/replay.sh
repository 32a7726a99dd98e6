#!/usr/bin/env bash
# Recordings cross between the systems: a session played live on the Linux
# build is replayed by the Windows exe under Wine (WINEPREFIX) to the same
# state digest and the same picture at a frame, and a session played live on
# the exe is replayed by the Linux build to the same digest.
# Usage: bash replay.sh <quarnvale.exe> <linux quarnvale> <repo-dir>
set -uo pipefail
exe=$(realpath "$1")
linux=$(realpath "$2")
repo=$(realpath "$3")
source "$repo/tests/e2e/common.bash" wine-replay
source "$repo/tests/wine/gamewindow.bash"

# play FILE PROGRAM...: plays a short session (walk, sprint, turn, jump, F5)
# live with --record FILE, then Left Alt + F4.
play() {
  local file=$1
  shift
  start "$@" --record "$file"
  x_hold 0.5 w
  x_hold 0.4 Shift_L w
  x_hold 0.3 Right
  x_hold 0.2 space
  x_hold 0.2 F5
  sleep 0.5
  x_hold 0.4 Alt_L F4
  x_wait_exit "$game" 60 || { echo "FAIL - the game did not end"; exit 1; }
  game=""
}
wine() { bash "$repo/scripts/wine-run.sh" "$exe" "$@"; }

play linux.qvr "$linux"
check "the Linux build wrote its recording" [ -s linux.qvr ]
wine --replay linux.qvr > wine-replay.txt 2>&1
check "the Windows build replays the Linux recording to the same state" grep -q "the state matches the recording" wine-replay.txt
frames=$(sed -n 's/^replay: \([0-9]*\) frames;.*/\1/p' wine-replay.txt)
at=$(( ${frames:-2} / 2 ))
"$linux" --replay linux.qvr --until "$at" --screenshot linux.png > /dev/null 2>&1
wine --replay linux.qvr --until "$at" --screenshot wine.png > /dev/null 2>&1
differ=$(compare -metric AE linux.png wine.png null: 2>&1 | cut -d' ' -f1)
check "... and draws frame $at of it as the Linux build does ($differ pixels differ)" [ "$differ" = 0 ]

play wine.qvr bash "$repo/scripts/wine-run.sh" "$exe"
check "the Windows build wrote its recording" [ -s wine.qvr ]
"$linux" --replay wine.qvr > linux-replay.txt 2>&1
check "the Linux build replays the Windows recording to the same state" grep -q "the state matches the recording" linux-replay.txt

if [ "$fails" -gt 0 ]; then
  for f in wine-replay.txt linux-replay.txt; do echo "--- $f"; grep '^replay' "$f"; done
  exit 1
fi
echo "all recording crossings passed"
