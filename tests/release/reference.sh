#!/usr/bin/env bash
# The desktop game's pictures that every other download must draw alike: the
# Linux tarball's quarnvale, unpacked and played on this machine (its own
# libraries, outside any bare root), with the flight recorder on: a few
# seconds of play (walk, sprint, the menu opened and closed, a turn, the menu
# opened again, Left Alt + F4 from it). Replaying that recording, the program
# saves its first world frame (the first frame whose ground is textured), the
# one after it (the first one a browser shows, and the first after the player
# has met the ground) and the recording's last frame, the in-game menu over
# the world. Into OUT:
#   recording.qvr        the recording
#   frames               "FRAME NAME WHAT" per line: the frames to compare
#   NAME.png             the reference program's picture of each
# Any build of the same version replays the recording; since the world moves
# only with frames and input (the clock reaches only the toolbar's shimmer,
# and a replay gives back the recorded clock), the same frame of the same
# recording must come out pixel for pixel alike on the same GL.
# Usage: bash reference.sh <quarnvale-VERSION-linux-x86_64.tar.gz> <OUT>   (on an X display or not)
set -uo pipefail
tarball=$(realpath "$1")
out=$(realpath -m "$2")
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/xlib.sh"
source "$repo/tests/checks.bash"
game=""
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; x_stop_xvfb' EXIT
export LIBGL_ALWAYS_SOFTWARE=1
x_ensure_display || exit 1

rm -rf "$out"
mkdir -p "$out/game"
tar -xzf "$tarball" -C "$out/game" --strip-components=1 || { echo "FAIL - the tarball does not unpack"; exit 1; }
program=$out/game/quarnvale

(cd "$out/game" && exec ./quarnvale --record "$out/recording.qvr") >"$out/play.log" 2>&1 &
game=$!
win=$(x_find_window "$game" quarnvale 120) || { echo "FAIL - no game window"; cat "$out/play.log"; exit 1; }
x_focus "$win"
sleep 1
x_hold 0.6 w
x_hold 0.6 Shift_L w
x_hold 0.2 Escape
sleep 0.4
x_hold 0.2 Escape
x_hold 0.3 Left
x_hold 0.2 Escape
sleep 0.4
x_quit "$game"
game=""
check "the reference game played and quit with Left Alt + F4 (exit code $X_RC)" [ "$X_RC" = 0 ]
check "it wrote its recording" [ -s "$out/recording.qvr" ]

# replay_shot FRAME PNG: the reference program's picture of that frame
replay_shot() {
  (cd "$out/game" && ./quarnvale --replay "$out/recording.qvr" --until "$1" --screenshot "$2") >>"$out/replay.log" 2>&1
}
textured() {  # textured PNG: the band below the horizon has the ground's many colours
  local h
  h=$(identify -format %h "$1" 2>/dev/null) || return 1
  [ "$(convert "$1" -crop "x$((h / 6))+0+$((h * 2 / 3))" +repage -format %k info: 2>/dev/null)" -gt 20 ]
}
first=""
for n in $(seq 1 30); do
  replay_shot "$n" "$out/probe.png" || break
  textured "$out/probe.png" && { first=$n; break; }
done
rm -f "$out/probe.png"
check "the replay shows the world by frame 30 (first world frame: ${first:-none})" [ -n "$first" ]
total=$( (cd "$out/game" && ./quarnvale --replay "$out/recording.qvr") 2>&1 | sed -n 's/^replay: \([0-9]*\) frames;.*/\1/p')
check "the whole recording replays (${total:-no} frames)" [ "${total:-0}" -gt "${first:-0}" ]
[ "$fails" -eq 0 ] || { tail -n 20 "$out/play.log" "$out/replay.log"; exit 1; }

{
  echo "$first first the first world frame"
  echo "$((first + 1)) second the second world frame, the first a browser shows"
  echo "$total menu the in-game menu over the world"
} >"$out/frames"
while read -r n name what; do
  replay_shot "$n" "$out/$name.png"
  check "the reference draws frame $n, $what" textured "$out/$name.png"
done <"$out/frames"
menu_over_world() {  # the menu's blue veil tints the sky at the top left
  [ "$(convert "$out/menu.png" -crop 1x1+4+10 -format '%[fx:int(255*(b-r))]' info:)" -gt \
    "$(convert "$out/first.png" -crop 1x1+4+10 -format '%[fx:int(255*(b-r))]' info:)" ]
}
check "the last frame shows the menu" menu_over_world
rm -rf "$out/game"
[ "$fails" -eq 0 ] || exit 1
echo "reference pictures: $(cut -d" " -f1,2 "$out/frames" | tr '\n' ' ')"
