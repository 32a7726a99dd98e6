#!/usr/bin/env bash
# The world in the real binary on an X display: the first picture has sky
# above and ground below, sprinting forward moves the view, Space lifts it.
# Usage: bash world.sh <path-to-quarnvale> <repo-dir>
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
source "$repo/tests/e2e/common.bash" world

"$bin" >out.txt 2>err.txt &
game=$!
win=$(x_find_window "$game" quarnvale 120) || { echo "FAIL - no game window"; cat out.txt err.txt; exit 1; }
x_focus "$win"
sleep 1

# shot NAME [KEY]: F12 (the platform's screenshot key), while KEY is held if
# given; the picture is kept as NAME.png.
shots=0
shot() {
  local name=$1 key=${2:-} file i
  file=$(printf 'screenshot%03i.png' "$shots")
  if [ -n "$key" ]; then
    xte "keydown $key" "usleep 250000" "keydown F12" "usleep 120000" "keyup F12" "keyup $key"
  else
    xte "keydown F12" "usleep 120000" "keyup F12"
  fi
  for i in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
  sleep 0.2
  mv "$file" "$name.png" 2>/dev/null
  shots=$((shots + 1))
}

# differing NAME1 NAME2: how many pixels of the band below the horizon change
# between grass and not grass. The grass is repainted every second, but it
# stays green; what moves the boundaries is the eye moving.
grassmask() {
  convert "$1.png" -crop 380x40+0+100 +repage -fx "(g>r+0.03 && g>b+0.03) ? 1 : 0" -threshold 50% "$2"
}
differing() {
  grassmask "$1" band1.png
  grassmask "$2" band2.png
  compare -metric AE band1.png band2.png null: 2>&1 | cut -d' ' -f1
}

# distinct NAME Y HEIGHT: how many colours a band of rows holds.
distinct() { convert "$1.png" -crop "380x$3+0+$2" +repage -format %k info:; }

shot still1
sleep 0.6
shot still2
check "screenshots taken" [ -s still1.png ] && [ -s still2.png ]

# Sky above and textured ground below.
check "the top band is sky (few colours: $(distinct still1 0 20 2>/dev/null))" [ "$(distinct still1 0 20)" -lt 400 ]
check "the bottom band is textured ground ($(distinct still1 200 40 2>/dev/null) colours)" [ "$(distinct still1 200 40)" -gt 20 ]

standing=$(differing still1 still2)
echo "     standing still: $standing pixels differ"

# Jumping lifts the eye: the far ground moves up the screen. Held Space
# jumps again at each landing, so a picture taken while it is held is almost
# always one from the air; of three, at least one must clearly differ.
best=0
for n in 1 2 3; do
  shot "jump$n" space
  d=$(differing still2 "jump$n")
  echo "     jump $n: $d pixels differ"
  [ "$d" -gt "$best" ] && best=$d
  sleep 1.2
done
check "Space lifts the view ($best vs $standing pixels)" [ "$best" -gt $((standing * 10 + 200)) ]

shot landed
landed=$(differing still2 landed)
check "back on the ground the view is as before ($landed pixels)" [ "$landed" -lt $((standing * 3 + 50)) ]

# Sprinting forward for a second moves the view.
xte "keydown Shift_L" "keydown w" "usleep 1000000" "keyup w" "keyup Shift_L"
sleep 0.3
shot walked
walked=$(differing landed walked)
check "holding W moves the view ($walked vs $standing pixels)" [ "$walked" -gt $((standing * 10 + 200)) ]

x_hold 0.4 Alt_L F4
rc=timeout
for i in $(seq 600); do
  if ! kill -0 "$game" 2>/dev/null || [ "$(awk '{print $3}' "/proc/$game/stat" 2>/dev/null)" = Z ]; then
    wait "$game"; rc=$?; game=""; break
  fi
  sleep 0.1
done
check "quits with exit code 0 (got $rc)" [ "$rc" = 0 ]
check "tilemap.bmp is 1024x1024" [ "$(identify -format %wx%h tilemap.bmp 2>/dev/null)" = "1024x1024" ]

if [ "$fails" -gt 0 ]; then
  echo "--- stdout"; tail -n 30 out.txt; echo "--- stderr"; tail -n 10 err.txt
  exit 1
fi
echo "all end-to-end world checks passed"
