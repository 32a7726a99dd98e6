#!/usr/bin/env bash
# The real binary going fullscreen through its menu on a 1280 x 800 screen,
# which has no video mode of the window's 380 x 240: the window takes the
# monitor's size and the game must draw over all of it, then come back whole.
# Under Wine the caller's display is used instead (a Wine prefix keeps the
# monitor it met first); it has no such mode either.
# Usage: bash fullscreen.sh <path-to-quarnvale> <repo-dir> [quarnvale.exe]
# With the exe, that one is played under Wine (WINEPREFIX) instead.
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
exe=${3:+$(realpath "$3")}
if [ -z "$exe" ]; then
  # A screen of its own, whatever display the caller has
  unset DISPLAY
  export XLIB_SCREEN=1280x800x24
fi
source "$repo/tests/e2e/common.bash" fullscreen
read -r sw sh < <(xdotool getdisplaygeometry)

# black FILE X Y W H: percentage of pure black pixels in a rectangle.
black() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -fill white +opaque black -colorspace gray \
    -format "%[fx:int(100*(1-mean))]" info:
}
shoot() { sleep 1; import -window "$1" "$2" 2>/dev/null; }

if [ -n "$exe" ]; then
  bash "$repo/scripts/wine-run.sh" "$exe" >out.txt 2>err.txt &
  game=$!
  # Wine's window belongs to a process of its own
  win=""
  for i in $(seq 1200); do
    win=$(xdotool search --onlyvisible --name '^quarnvale$' 2>/dev/null | head -n1)
    [ -n "$win" ] || ! kill -0 "$game" 2>/dev/null && break
    sleep 0.1
  done
  [ -n "$win" ] || { echo "FAIL - no game window"; cat out.txt err.txt; exit 1; }
else
  "$bin" >out.txt 2>err.txt &
  game=$!
  win=$(x_find_window "$game" quarnvale 120) || { echo "FAIL - no game window"; cat out.txt err.txt; exit 1; }
fi
x_focus "$win"
sleep 1.5  # the first update builds the map

# Menu clicks in window pixels of the 380 x 240 start-up window.
x_hold 0.3 Escape
x_click "$win" 190 150   # options
x_click "$win" 190 50    # graphics
x_click "$win" 190 50    # fullscreen
shoot root full.png
check "fullscreen covers the screen ($(x_geometry "$win"))" [ "$(x_geometry "$win")" = "${sw}x$sh" ]
# Before, only the 380 x 240 top-left corner was drawn
right=$(black full.png 400 0 $((sw - 400)) "$sh")
bottom=$(black full.png 0 260 "$sw" $((sh - 260)))
check "the game draws right of its old width ($right% black)" [ "$right" -lt 5 ]
check "the game draws below its old height ($bottom% black)" [ "$bottom" -lt 5 ]

# The menu now fills the screen: "fullscreen" sits 50 of 240 rows down
# (167 of 800).
x_click "$win" $((sw / 2)) $((sh * 167 / 800))
sleep 0.5
check "back in a window of the old size ($(x_geometry "$win"))" [ "$(x_geometry "$win")" = 380x240 ]
shoot "$win" back.png
check "the drawing is back at the window's size" [ "$(identify -format %wx%h back.png)" = 380x240 ]
whole=$(black back.png 0 0 380 240)
check "the game draws over the whole window again ($whole% black)" [ "$whole" -lt 5 ]

if [ "$fails" -gt 0 ]; then
  echo "--- stdout"; tail -n 40 out.txt; echo "--- stderr"; tail -n 20 err.txt
  exit 1
fi
echo "all end-to-end fullscreen checks passed"
