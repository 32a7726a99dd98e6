#!/usr/bin/env bash
# The crash report: the game with a deliberate fault (tests/crash), played
# live until K, leaves crash-<date>-<time>.txt and .replay beside save.cfg and
# says where on the terminal, for a null write (SIGSEGV) and for a heap
# corruption glibc detects (SIGABRT). The text names the fault, the graphics
# driver and the game's own functions; the normal binary replays the
# recording up to the frame of the crash, and the faulty one crashes again in
# that same frame.
# Usage: bash crash.sh <path-to-quarnvale> <repo-dir>
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
fault=$(dirname "$bin")/tests/quarnvale_fault
source "$repo/tests/e2e/common.bash" crash
[ -x "$fault" ] || { echo "FAIL - $fault is not built"; exit 1; }

framesof() { sed -n 's/^frame: \([0-9]*\).*/\1/p' "$1"; }

for kind in null heap; do
  case $kind in null) signal=SIGSEGV ;; heap) signal=SIGABRT ;; esac
  rm -rf crash-* again && mkdir again && ln -s "$repo/res" again/res
  QUARNVALE_FAULT=$kind "$fault" >out.txt 2>err.txt &
  game=$!
  win=$(x_find_window "$game" quarnvale 120) || { echo "FAIL - no game window"; cat out.txt err.txt; exit 1; }
  x_focus "$win"
  sleep 1
  x_hold 0.4 w
  x_hold 0.2 k
  x_wait_exit "$game" 60 || { echo "FAIL - the $kind fault did not end the game"; exit 1; }
  game=""
  check "$kind: the game dies of the fault (exit $X_RC)" [ "$X_RC" -ge 128 ]
  txt=$(ls crash-*.txt 2>/dev/null | head -n1)
  replay=${txt%.txt}.replay
  check "$kind: the report is written" [ -s "${txt:-none}" ]
  check "$kind: the replay is written" [ -s "$replay" ]
  check "$kind: one line on the terminal says where both are" \
    grep -qF "quarnvale crashed ($signal" err.txt
  check "$kind: ... naming the report and the replay" \
    grep -qF "the report is $PWD/$txt and the replay $PWD/$replay" err.txt
  check "$kind: it is the last line (the launcher shows that one)" \
    bash -c "tail -n1 err.txt | grep -qF 'quarnvale crashed'"
  check "$kind: the report names the fault" grep -q "^quarnvale crashed: $signal" "$txt"
  check "$kind: ... the version and commit" grep -q "^version: [0-9].* (commit [0-9a-f]" "$txt"
  check "$kind: ... the graphics driver" grep -q "^OpenGL renderer: ." "$txt"
  check "$kind: ... a frame of the game's own code" grep -qE "\((_Z6renderv|_Z4loopv)\+0x" "$txt"
  check "$kind: ... the last log lines" grep -q "gl version: 3" "$txt"
  frame=$(framesof "$txt")
  echo "     the crash came in frame $frame"

  "$bin" --replay "$replay" >replay.txt 2>&1
  rc=$?
  check "$kind: the replay reaches frame $frame and says the crash came there" \
    grep -qF "frame $frame, where the recorded run crashed, is next" replay.txt
  check "$kind: without the fault the crash does not happen again (exit $rc)" [ "$rc" -eq 1 ]

  (cd again && QUARNVALE_FAULT=$kind "$fault" --replay "../$replay" >out.txt 2>err.txt)
  again=$(ls again/crash-*.txt 2>/dev/null | head -n1)
  check "$kind: the faulty game replaying it crashes again" [ -n "$again" ]
  check "$kind: ... in the same frame" [ "$(framesof "$again")" = "$frame" ]
done
if [ "$fails" -gt 0 ]; then
  echo "--- stdout"; tail -n 30 out.txt; echo "--- stderr"; tail -n 10 err.txt; echo "--- replay"; cat replay.txt
  exit 1
fi
echo "all end-to-end crash checks passed"
