#!/usr/bin/env bash
# The crash report on Windows: the game with a deliberate fault (tests/crash),
# cross-compiled and played under Wine (WINEPREFIX) until K writes through a
# null pointer, leaves crash-<date>-<time>.txt and .replay beside save.cfg and
# says where on its standard error; the text names the exception; the Linux
# build replays the recording up to the frame of the crash.
# Usage: bash crash.sh <quarnvale_fault.exe> <linux quarnvale> <repo-dir>
set -uo pipefail
fault=$(realpath "$1")
linux=$(realpath "$2")
repo=$(realpath "$3")
source "$repo/tests/e2e/common.bash" wine-crash
source "$repo/tests/wine/gamewindow.bash"
# No debugger dialog after the game's own handler: the process just ends.
WINEDEBUG=-all wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1

export QUARNVALE_FAULT=null
start bash "$repo/scripts/wine-run.sh" "$fault"
x_hold 0.4 w
x_hold 0.2 k
x_wait_exit "$game" 120 || { echo "FAIL - the fault did not end the game"; exit 1; }
game=""
check "the game dies of the fault (exit $X_RC)" [ "$X_RC" != 0 ]
txt=$(ls crash-*.txt 2>/dev/null | head -n1)
replay=${txt%.txt}.replay
check "the report is written" [ -s "${txt:-none}" ]
check "the replay is written" [ -s "$replay" ]
check "the standard error says where both are" grep -qF "quarnvale crashed (EXCEPTION_ACCESS_VIOLATION" err.txt
check "the report names the exception" grep -q "^quarnvale crashed: EXCEPTION_ACCESS_VIOLATION" "${txt:-none}"
check "... the platform" grep -q "windows" "${txt:-none}"
check "... the last log lines" grep -q "gl version: 3" "${txt:-none}"
frame=$(sed -n 's/^frame: \([0-9]*\).*/\1/p' "${txt:-none}")
"$linux" --replay "$replay" > replay.txt 2>&1
check "the Linux build replays it up to the frame of the crash ($frame)" \
  grep -qF "frame $frame, where the recorded run crashed, is next" replay.txt

if [ "$fails" -gt 0 ]; then
  echo "--- stderr"; tail -n 10 err.txt; echo "--- report"; head -n 20 "${txt:-/dev/null}"; echo "--- replay"; cat replay.txt
  exit 1
fi
echo "all Windows crash checks passed"
