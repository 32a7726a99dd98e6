#!/usr/bin/env bash
# Other worlds in the Windows exe under Wine (WINEPREFIX): a seed gives the
# Linux build's world to the byte; a map given as Explorer passes a dropped
# file (one bare Windows path, with spaces and letters outside the ANSI code
# page) is played and exported as on Linux; a map that is not one is refused
# before the window opens, exit code 2, nothing written.
# Usage: bash worlds.sh <quarnvale.exe> <linux quarnvale> <repo-dir>
set -uo pipefail
exe=$(realpath "$1")
linux=$(realpath "$2")
repo=$(realpath "$3")
bin=$linux
source "$repo/tests/e2e/common.bash" wine-worlds
python3 "$repo/tests/fixtures/mapfiles.py" || { echo "FAIL - cannot make the map files"; exit 1; }

# played NAME PROGRAM...: runs it in a folder NAME of its own until its window
# shows a frame, ends it with Left Alt + F4, and keeps its tilemap.bmp as NAME.bmp.
played() {
  local name=$1
  shift
  mkdir "$name" && ln -s "$repo/res" "$name/res"
  (cd "$name" && "$@") >"$name.out" 2>&1 &
  game=$!
  win=$(x_wait_named_window "$game" quarnvale) || { echo "FAIL - $name: no game window"; tail "$name.out"; return 1; }
  x_focus "$win"
  sleep 4  # the first update builds the map
  quit_game
  check "$name: ended with exit code 0 (got $rc)" [ "$rc" = 0 ]
  cp "$name/tilemap.bmp" "$name.bmp" 2>/dev/null || : >"$name.bmp"
}
windows_game() { bash "$repo/scripts/wine-run.sh" "$exe" "$@"; }

played linux-seed "$linux" --generate 7
played wine-seed windows_game --generate 7
check "--generate 7 under Wine: the Linux build's tilemap.bmp, byte for byte" \
  bash -c '[ -s linux-seed.bmp ] && cmp -s linux-seed.bmp wine-seed.bmp'

# As Explorer starts a program an image is dropped onto: its Windows path,
# whole, as the one argument.
odd="$work/mäp folder/Kartë ö 世界.png"
mkdir -p "$(dirname "$odd")" && cp painted.png "$odd"
played linux-map "$linux" --map "$work/painted.png"
played wine-drop windows_game "$(winepath -w "$odd" 2>/dev/null)"
check "a dropped map with spaces and non-ASCII letters is played as on Linux" \
  bash -c '[ -s linux-map.bmp ] && cmp -s linux-map.bmp wine-drop.bmp'

# A refusal: before any window, on standard error, nothing written.
mkdir refused && ln -s "$repo/res" refused/res
before=$(ls -A refused)
(cd refused && windows_game --map "$(winepath -w "$work/rgb.png" 2>/dev/null)") >refused.out 2>refused.err
code=$?
check "an RGB map under Wine: exit code 2 (got $code)" [ "$code" = 2 ]
check "an RGB map under Wine: says what it is and what a map is" \
  grep -q 'rgb.png is 1024 x 1024 RGB; a map is a 1024 x 1024 PNG, 8-bit grey, one tile id per pixel' refused.err
check "an RGB map under Wine: nothing written" [ "$(ls -A refused)" = "$before" ]

[ "$fails" -gt 0 ] && exit 1
echo "all Wine world checks passed"
