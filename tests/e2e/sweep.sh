#!/usr/bin/env bash
# Damaged assets: each file under res/, one at a time, missing, empty,
# truncated, replaced by a file of another format, (images) by a valid image
# of the wrong size, and by something that is no regular file: a FIFO (whose
# read would wait for a writer forever), a directory, a device. For each case the real binary runs in a scratch copy of
# res/ on its own Xvfb: the world, a walk, the in-game menu, the main menu, then
# Left Alt + F4. It must exit 0, leave a complete "save.cfg" and "tilemap.bmp",
# and print a warning line naming the damaged file.
# Usage: bash sweep.sh <path-to-quarnvale> <repo-dir>
#   SWEEP_ALL=1   every case (`make sweep`); otherwise a representative subset
#   SWEEP_JOBS=N  cases run side by side (default 2)
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
source "$repo/scripts/xlib.sh"
jobs=${SWEEP_JOBS:-2}
export LIBGL_ALWAYS_SOFTWARE=1

top=$(mktemp -d /tmp/quarnvale-sweep-XXXXXX)
trap 'rm -rf "$top"' EXIT

# Fixtures: a text that is no image, a PNG that is no text, small valid images.
printf 'this is a text file, not a picture\n%.0s' $(seq 40) > "$top/text.bin"
convert -size 8x8 xc:red PNG32:"$top/image.png"
convert -size 1x1 xc:blue PNG32:"$top/small.png"
convert -size 1x1 xc:blue -size 1x1 xc:red -loop 0 "$top/small.gif"
tilemapsize=$((54 + 1024 * 1024 * 3))

# The cases: "mode file" lines.
cases=()
while IFS= read -r f; do
  for mode in missing empty truncated wrongformat fifo directory device; do cases+=("$mode $f"); done
  case "$f" in *.png|*.gif) cases+=("wrongsize $f") ;; esac
done < <(cd "$repo/res" && find . -type f | sed 's|^\./||' | sort)
if [ "${SWEEP_ALL:-0}" != 1 ]; then
  # Every mode and every kind of file at least once.
  cases=("missing fonts/dos.fnt" "missing shaders/screen.fs" "empty shaders/tile.vs"
         "truncated models/world.obj" "wrongformat images/sky.gif" "wrongsize images/tilesheet.png"
         "wrongformat defaultplayer/player.json" "truncated images/sky.png" "wrongsize fonts/dos.png"
         "empty defaultplayer/player.png" "fifo images/sky.png" "fifo images/coolworld.png" "directory fonts/dos.fnt"
         "fifo models/world.obj" "device shaders/tile.fs" "fifo defaultplayer/player.json"
         "fifo images/tilesheetl4.png")
fi

# damage MODE FILE: applies the damage to res/FILE in the current directory.
damage() {
  local mode=$1 f=res/$2
  case $mode in
    missing) rm -f "$f" ;;
    empty) : > "$f" ;;
    truncated) local n; n=$(stat -c %s "$f"); truncate -s $((n / 2)) "$f" ;;
    wrongformat) case "$f" in *.png|*.gif) cp "$top/text.bin" "$f" ;; *) cp "$top/image.png" "$f" ;; esac ;;
    wrongsize) case "$f" in *.gif) cp "$top/small.gif" "$f" ;; *) cp "$top/small.png" "$f" ;; esac ;;
    fifo) rm -f "$f"; mkfifo "$f" ;;
    directory) rm -f "$f"; mkdir "$f" ;;
    device) rm -f "$f"; ln -s /dev/zero "$f" ;;
  esac
}

# run_case N MODE FILE: one run; writes "MODE FILE rc cfg bmp warn" to results/N.
run_case() {
  local n=$1 mode=$2 file=$3 dir="$top/case$1" game win rc=timeout i
  mkdir -p "$dir" && cp -r "$repo/res" "$dir/res"
  (cd "$dir" && damage "$mode" "$file")
  cd "$dir"
  "$bin" >out.txt 2>err.txt &
  game=$!
  if win=$(x_find_window "$game" quarnvale 90); then
    x_focus "$win"
    sleep 1.5                       # the world, its first update builds the map
    x_hold 0.6 w                    # a few steps
    x_hold 0.6 Shift_L w            # and a sprint
    x_hold 0.2 Escape               # the in-game menu
    sleep 0.6
    x_click "$win" 190 190          # its exit: to the main menu
    sleep 1.2
    for i in 1 2 3; do
      x_hold 0.4 Alt_L F4
      if x_wait_exit "$game" 20; then rc=$X_RC; break; fi
    done
  else
    x_wait_exit "$game" 1 && rc="died:$X_RC"
  fi
  kill "$game" 2>/dev/null
  local cfg=bad bmp=bad warn=none
  [ -f save.cfg ] && [ "$(wc -l < save.cfg)" = 11 ] && grep -q '^svr.item=' save.cfg && cfg=ok
  [ -f tilemap.bmp ] && [ "$(stat -c %s tilemap.bmp)" = "$tilemapsize" ] && [ "$(head -c 2 tilemap.bmp)" = BM ] && bmp=ok
  # A warning line (the platform's "WARNING:" or the game's yellow line) naming the file.
  grep -aE "WARNING|$(printf '\e')\[33m" out.txt | grep -qF "res/$file" && warn=ok
  # The altitude atlases are read only when the player climbs into their
  # band, which a short run never does (test_damaged_atlases covers them).
  [ $warn = none ] && case $file in images/tilesheetl[123].png) warn=unread ;; esac
  # These are drawn stretched whole or shown by the system: any size is right for them.
  [ $mode = wrongsize ] && [ $warn = none ] && case $file in images/menubar.png|images/sky.gif|images/icon.png) warn=any-size ;; esac
  echo "$mode $file $rc $cfg $bmp $warn" > "$top/results/$n"
  if [ "$rc" != 0 ] || [ $cfg != ok ] || [ $bmp != ok ] || [ $warn = none ]; then
    { echo "--- $mode res/$file: stdout tail"; tail -n 15 out.txt; echo "--- stderr tail"; grep -v '^res/defaultplayer/player.json$' err.txt | tail -n 15; } > "$top/results/$n.log"
  fi
  cd "$top"
  rm -rf "$dir"
}

# worker W: its own Xvfb, then every case whose number is W modulo $jobs.
worker() {
  local w=$1 n mode file
  x_start_xvfb_free || { echo "sweep: worker $w has no display"; return 1; }
  for ((n = w; n < ${#cases[@]}; n += jobs)); do
    read -r mode file <<< "${cases[$n]}"
    run_case "$n" "$mode" "$file"
  done
  kill "$XVFB" 2>/dev/null
}

# A private Xvfb on a display number it picks itself (safe side by side).
x_start_xvfb_free() {
  local fd="$top/display.$BASHPID" i
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$fd" >/dev/null 2>&1 &
  XVFB=$!
  for i in $(seq 100); do
    [ -s "$fd" ] && break
    sleep 0.1
  done
  [ -s "$fd" ] || return 1
  export DISPLAY=":$(head -n1 "$fd")"
  for i in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

mkdir -p "$top/results"
start=$(date +%s)
pids=()
for ((w = 0; w < jobs; w++)); do worker "$w" & pids+=($!); done
for p in "${pids[@]}"; do wait "$p"; done

fails=0
printf '%-12s %-32s %-8s %-8s %-11s %s\n' case file exit save.cfg tilemap.bmp warning
for ((n = 0; n < ${#cases[@]}; n++)); do
  if [ -f "$top/results/$n" ]; then
    read -r mode file rc cfg bmp warn < "$top/results/$n"
  else
    read -r mode file <<< "${cases[$n]}"; rc=notrun cfg=- bmp=- warn=-
  fi
  printf '%-12s %-32s %-8s %-8s %-11s %s\n' "$mode" "res/$file" "$rc" "$cfg" "$bmp" "$warn"
  if [ "$rc" != 0 ] || [ "$cfg" != ok ] || [ "$bmp" != ok ] || [ "$warn" = none ]; then fails=$((fails + 1)); fi
done
cat "$top"/results/*.log 2>/dev/null
echo "sweep: ${#cases[@]} cases, $fails failed, $(($(date +%s) - start)) s"
[ $fails = 0 ]
