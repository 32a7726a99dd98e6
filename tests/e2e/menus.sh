#!/usr/bin/env bash
# The real binary on an X display, played through its menus with clicks: the
# in-game menu's overlay, the internal-resolution toggle reaching save.cfg, the
# way to the main menu and back, and the main menu's "exit".
# Usage: bash menus.sh <path-to-quarnvale> <repo-dir>
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
source "$repo/tests/e2e/common.bash" menus

# pixel FILE X Y: prints "R G B" of one pixel of a screenshot.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
shoot() { sleep 0.4; import -window "$win" "$1" 2>/dev/null; }
# Blue minus red of a pixel: the in-game overlay is translucent blue.
blueness() { pixel "$1" "$2" "$3" | awk '{print $3 - $1}'; }
# Pixels in the main menu's idle label colour.
orange() { convert "$1" -alpha off txt:- | grep -c '#FF9600'; }

"$bin" >out.txt 2>err.txt &
game=$!
win=$(x_find_window "$game" quarnvale 120) || { echo "FAIL - no game window"; cat out.txt err.txt; exit 1; }
x_focus "$win"
sleep 1.5  # the first update builds the map

shoot world.png
x_hold 0.3 Escape
shoot menu.png
before=$(blueness world.png 4 10)
after=$(blueness menu.png 4 10)
check "Escape lays the blue overlay over the world ($before -> $after)" [ "$after" -gt "$before" ]

# Menu clicks in window pixels of the 380 x 240 start-up window.
x_click "$win" 190 150   # options
x_click "$win" 190 50    # graphics
x_click "$win" 190 10    # internal res: off
x_click "$win" 190 110   # back to options
x_click "$win" 190 190   # back to the in-game menu
check "no main menu yet" [ "$(orange menu.png)" = 0 ]
x_click "$win" 190 190   # exit: to the main menu
shoot main.png
check "the main menu shows its labels" [ "$(orange main.png)" -gt 50 ]

x_click "$win" 190 120   # classic
shoot back.png
check "classic returns to the world" [ "$(orange back.png)" = 0 ]
back=$(blueness back.png 4 10)
check "the world's menu is closed again ($back)" [ "$back" -lt "$after" ]

x_hold 0.3 Escape
x_click "$win" 190 190   # exit: to the main menu
x_click "$win" 300 200   # the main menu's exit
if x_wait_exit "$game" 60; then rc=$X_RC; else rc=timeout; fi
game=""
check "the main menu's exit ends the game with code 0 (got $rc)" [ "$rc" = 0 ]
check "save.cfg records internal res off" grep -qx 'gr.internalres=false' save.cfg
check "tilemap.bmp is written" [ -s tilemap.bmp ]
check "the main menu's background logged its pictures" grep -q 'frame 1' out.txt

if [ "$fails" -gt 0 ]; then
  echo "--- stdout"; tail -n 40 out.txt; echo "--- stderr"; tail -n 20 err.txt
  exit 1
fi
echo "all end-to-end menu checks passed"
