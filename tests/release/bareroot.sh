#!/usr/bin/env bash
# The Linux tarball played where none of the build's packages are: in a
# minimal Debian root (scripts/bareroot.sh: the C library, libGL with Mesa's
# software driver, libX11, Xvfb), unpacked there, started from its folder
# under an Xvfb that runs in the same root. From outside, on that display, the
# test sees the world drawn, walks, opens and closes the menu and quits with
# Left Alt + F4: exit code 0. Then, in the root, it replays the desktop game's
# recording (tests/release/reference.sh: the same tarball played outside the
# root, or the reference in QUARNVALE_REFERENCE) and must draw its frames (the
# first two of the world, the menu at the end) pixel for pixel as the desktop
# game did. Needs root (chroot, mount).
# Usage: bash bareroot.sh <quarnvale-VERSION-linux-x86_64.tar.gz> [ROOT]
set -uo pipefail
tarball=$(realpath "$1")
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/scripts/xlib.sh"
source "$repo/tests/checks.bash"
source "$repo/tests/release/frames.bash"
if [ "$(id -u)" -ne 0 ]; then
  echo "the bare-root test runs the game in a chroot, so as root only (as in CI)" >&2
  exit 1
fi
root=$(bash "$repo/scripts/bareroot.sh" ${2:+"$2"}) || { echo "FAIL - no bare root"; exit 1; }

# The root has what a player's system has, and nothing the game is built with
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin "$@"; }
installed() { in_root dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'; }
for pkg in libc6 libgl1 libgl1-mesa-dri libx11-6 xvfb; do
  check "the root has $pkg" installed "$pkg"
done
absent() { ! installed "$1"; }
for pkg in libglfw3 libtinyobjloader2rc10 libstdc++-12-dev g++ cmake; do
  check "the root has no $pkg" absent "$pkg"
done
check "no GLFW library anywhere in the root" [ -z "$(find "$root" -xdev -name 'libglfw*' -print -quit)" ]

rel=/tmp/quarnvale-bareroot-$$
dir=$rel/$(basename "$tarball" .tar.gz)
game="" xvfb="" shots=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  mountpoint -q "$root/proc" && umount "$root/proc"
  rm -rf --one-file-system "${root:?}$rel"
  [ -n "$shots" ] && [ -z "${KEEP_SHOTS:-}" ] && rm -rf "$shots"
}
trap cleanup EXIT
mkdir -p "$root$rel"
tar -xzf "$tarball" -C "$root$rel" || { echo "FAIL - the tarball does not unpack"; exit 1; }
shots=$(mktemp -d /tmp/quarnvale-bareroot-shots-XXXXXX)
mount -t proc proc "$root/proc"

# Xvfb inside the root; its abstract socket is reachable from outside, so the
# keys and the screenshots come from this machine's xdotool, xte and import.
for n in $(seq 150 199); do
  grep -q "@/tmp/.X11-unix/X$n\$" /proc/net/unix && continue
  [ -e "/tmp/.X11-unix/X$n" ] && continue
  chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp -ac \
    >"$shots/xvfb.log" 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  for i in $(seq 100); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break 2
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; xvfb=""
done
[ -n "$xvfb" ] || { echo "FAIL - Xvfb does not start in the root"; cat "$shots/xvfb.log"; exit 1; }
check "Xvfb runs from the root ($(readlink /proc/$xvfb/root))" [ "$(readlink /proc/$xvfb/root)" = "$root" ]

# The player's way: unpacked, started from its folder
chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$DISPLAY" \
  /bin/sh -c "cd '$dir' && exec ./quarnvale" >"$shots/game.log" 2>&1 &
game=$!
win=$(x_find_window "$game" quarnvale 120) ||
  { echo "FAIL - no game window"; cat "$shots/game.log"; echo "--- Xvfb in the root"; cat "$shots/xvfb.log"; exit 1; }
x_focus "$win"

# The world as the display shows it: sky above, textured ground below. The
# first update builds the map: until then the window is one colour.
geometry="" w=0 h=0 sky="" ground=""
distinct() { convert "$shots/world.png" -crop "${w}x$2+0+$1" +repage -format %k info: 2>/dev/null; }
for i in $(seq 120); do
  import -window "$win" "$shots/world.png" 2>/dev/null || continue
  geometry=$(identify -format %wx%h "$shots/world.png" 2>/dev/null)
  w=${geometry%x*} h=${geometry#*x}
  sky=$(distinct $((h / 20)) $((h / 10)))
  ground=$(distinct $((h * 8 / 10)) $((h / 10)))
  [ "${ground:-0}" -gt 20 ] && break
  sleep 0.5
done
big_enough() { [ "${w:-0}" -ge 320 ] && [ "${h:-0}" -ge 200 ]; }
few_colours() { [ "${sky:-0}" -ge 1 ] && [ "${sky:-9999}" -lt 400 ]; }
check "a window of the game's size was shown ($geometry)" big_enough
check "the top of the picture is sky (${sky:-no} colours)" few_colours
check "the bottom is textured ground (${ground:-no} colours)" [ "${ground:-0}" -gt 20 ]

# Sprint, then the menu, then quit. The grass is repainted every second but
# stays green: where the green ground below the horizon ends moves only when
# the eye does.
grass() {
  convert "$shots/$1.png" -crop "${w}x$((h / 6))+0+$((h * 5 / 12))" +repage \
    -fx "(g>r+0.03 && g>b+0.03) ? 1 : 0" -threshold 50% "$shots/$1-grass.png"
}
changed() {  # changed A B [grass]: how many pixels differ
  local a=$1 b=$2
  [ -n "${3:-}" ] && { grass "$a"; grass "$b"; a=$a-grass b=$b-grass; }
  compare -metric AE "$shots/$a.png" "$shots/$b.png" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1
}
sleep 1
import -window "$win" "$shots/still1.png" 2>/dev/null
sleep 0.8
import -window "$win" "$shots/still2.png" 2>/dev/null
standing=$(changed still1 still2 grass)
x_hold 1 Shift_L w
import -window "$win" "$shots/walked.png" 2>/dev/null
moved=$(changed still2 walked grass)
check "sprinting moves the view (the grass's edges: $moved pixels changed, $standing standing still)" \
  [ "${moved:-0}" -gt $((${standing:-0} * 5 + 200)) ]
x_hold 0.2 Escape
sleep 0.5
import -window "$win" "$shots/menu.png" 2>/dev/null
x_hold 0.2 Escape
menu=$(changed walked menu)
check "Escape opens the menu over the world ($menu of $((w * h)) pixels changed)" \
  [ "${menu:-0}" -gt $((w * h * 9 / 10)) ]
x_quit "$game"
game=""
check "Left Alt + F4 quits with exit code 0 (got $X_RC)" [ "$X_RC" = 0 ]
check "the game saved its settings in its folder" [ -s "$root$dir/save.cfg" ]

# The same frames as the desktop game: its recording replayed in the root
reference=${QUARNVALE_REFERENCE:-}
if [ -z "$reference" ]; then
  reference=$shots/reference
  # The reference plays on a display of its own, as the player's desktop would
  (unset DISPLAY; bash "$repo/tests/release/reference.sh" "$tarball" "$reference") ||
    { echo "FAIL - no reference pictures"; exit 1; }
fi
cp "$reference/recording.qvr" "$root$rel/"
replayed_in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$DISPLAY" \
    /bin/sh -c "cd '$dir' && exec ./quarnvale --replay $rel/recording.qvr --until $1 --screenshot $rel/$2.png" \
    >>"$shots/replay.log" 2>&1
  echo "$root$rel/$2.png"
}
same_frames "$reference" replayed_in_root

if [ "$fails" -gt 0 ]; then
  echo "--- the game's output"; tail -n 30 "$shots/game.log"
  exit 1
fi
echo "all bare-root checks passed"
