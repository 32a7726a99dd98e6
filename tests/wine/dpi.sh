#!/usr/bin/env bash
# Windows display scaling, played under Wine with its DPI setting (LogPixels):
# the window opens at 380 x 240 times the scale (100, 150 and 200 %), the game
# sees that size and draws the whole of it. (A move to a monitor of another
# DPI is tests/windows/rcore_win32.cpp's: Wine has one DPI for all monitors.)
# The DPI is put back to 96 at the end, as the other wine_ cases expect it.
# Usage: WINEPREFIX=DIR dpi.sh <quarnvale.exe> <linux quarnvale> <repo-dir>
set -uo pipefail
exe=$(realpath "$1")
bin=$(realpath "$2")
repo=$(realpath "$3")
source "$repo/tests/e2e/common.bash" wine-dpi

wine_quiet() { WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" wine "$@" >/dev/null 2>&1; }
setdpi() { wine_quiet reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f; }
trap 'setdpi 96; cleanup' EXIT

# client WID: the window's inner size, WIDTHxHEIGHT
client() { xwininfo -id "$1" | awk '/^  Width:/ { w = $2 } /^  Height:/ { h = $2 } END { print w "x" h }'; }
# drawn WID HEIGHT: the toolbar is on the bottom HEIGHT rows of the window
drawn() {
  import -window "$1" probe.png 2>/dev/null &&
    [ "$(convert probe.png -gravity south -crop "x$2+0+0" +repage -format '%[fx:standard_deviation>0.05]' info: 2>/dev/null)" = 1 ]
}
# play DPI: starts the game at that DPI; sets game and win
play() {
  setdpi "$1"
  bash "$repo/scripts/wine-run.sh" "$exe" >"out$1.txt" 2>&1 &
  game=$!
  win=$(x_wait_named_window "$game" quarnvale)
}
# wait_drawn WIDTHxHEIGHT: the window has that inner size and the toolbar is drawn at its scale
wait_drawn() {
  local i
  for i in $(seq 120); do
    [ "$(client "$win")" = "$1" ] && drawn "$win" $((${1#*x} / 15)) && return 0
    sleep 0.5
  done
  echo "  window $(client "$win")"
  return 1
}
quit() {
  python3 "$repo/tests/wine/xclose.py" "$win"
  x_wait_exit "$game" 60 || kill "$game"
  game=""
}

for row in 96:380x240 144:570x360 192:760x480; do
  dpi=${row%%:*} size=${row#*:}
  play "$dpi"
  [ -n "$win" ] || { echo "FAIL - no window at $dpi dpi"; tail "out$dpi.txt"; exit 1; }
  check "at $dpi dpi the window opens $size and the toolbar is drawn at its bottom" wait_drawn "$size"
  check "at $dpi dpi the game's screen is $size" grep -aq "Screen size: *${size/x/ x }" "out$dpi.txt"
  quit
done

[ $fails -eq 0 ] && echo "all checks passed" || echo "$fails check(s) failed"
[ $fails -eq 0 ]
