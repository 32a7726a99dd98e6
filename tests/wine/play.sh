#!/usr/bin/env bash
# The real Windows exe under Wine (WINEPREFIX), played with xte as on Linux:
# W (sprinting) moves the position on the debug line, the menus' clicks flip internal
# resolution, F11 (reloading the tile shader) keeps the ground, F12 writes a screenshot, Left Alt + F4,
# Right Alt + F4 and the window's close request each end it with exit code 0 and its files
# written (tilemap.bmp as the Linux build writes it), and a missing asset gives
# the Linux build's warning. Started from another folder it plays in its own;
# with res\ nowhere, a message box says so and it exits 4, writing nothing.
# Usage: bash play.sh <quarnvale.exe> <linux quarnvale> <repo-dir>
set -uo pipefail
exe=$(realpath "$1")
linux=$(realpath "$2")
repo=$(realpath "$3")
bin=$linux
source "$repo/tests/e2e/common.bash" wine-play

source "$repo/tests/wine/gamewindow.bash"
start_exe() { start bash "$repo/scripts/wine-run.sh" "$exe"; }
shoot() { sleep 0.5; import -window "$win" "$1" 2>/dev/null; }
# changed A B X Y W H: how many pixels of the area differ between two shots.
changed() { compare -metric AE -extract "$5x$6+$3+$4" "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# finish HOW: ends the game by Left Alt + F4 (altf4), Right Alt + F4 (raltf4)
# or a close request; sets rc.
finish() {
  local try
  rc=timeout
  for try in 1 2 3; do
    case $1 in
      altf4) x_hold 0.4 Alt_L F4 ;;
      raltf4) x_hold 0.4 Alt_R F4 ;;
      *) python3 "$repo/tests/wine/xclose.py" "$win" ;;
    esac
    if x_wait_exit "$game" 30; then rc=$X_RC; break; fi
  done
  game=""
}
# The settings' lines, whichever line ends the system writes
setting() { tr -d '\r' < save.cfg 2>/dev/null | grep -qx "$1"; }
files_written() { setting 'gr.internalres=.*' && [ "$(head -c 2 tilemap.bmp 2>/dev/null)" = BM ]; }
files_written_in() { (cd "$1" && files_written); }

# --- play, then Left Alt + F4 ---
mkdir play && cd play && ln -s "$repo/res" res
start_exe
shoot plain.png
for try in 1 2 3; do  # the debug text: its second line is "X:.. Y:.. Z:.."
  x_hold 0.3 F3
  shoot still.png
  [ "$(changed plain.png still.png 0 18 380 18)" -gt 20 ] && break
done
sleep 1
shoot still2.png
x_hold 1.0 Shift_L w  # sprinting: a walk covers under one unit a second
shoot walked.png
stood=$(changed still.png still2.png 0 18 380 18)
moved=$(changed still2.png walked.png 0 18 380 18)
check "W moves the position on the debug line ($moved pixels; standing still $stood)" test "$stood" = 0 -a "$moved" -gt 20
x_hold 0.3 Escape
x_click "$win" 190 150   # options
x_click "$win" 190 50    # graphics
shoot before.png
x_click "$win" 190 10    # internal res
shoot after.png
flipped=$(changed before.png after.png 0 0 380 24)
check "internal res flips its swatch ($flipped pixels)" [ "$flipped" -gt 0 ]
x_click "$win" 190 110   # back to options
x_click "$win" 190 190   # back to the in-game menu
x_hold 0.3 Escape        # and into the world
x_hold 0.3 F11
sleep 2
shoot full.png
ground=$(convert full.png -gravity south -crop 100%x30%+0+0 +repage -format %k info:)
check "F11 (the tile shader reloaded) keeps the ground ($ground colours in the lowest 30 %, $(identify -format %wx%h full.png))" [ "$ground" -gt 20 ]
x_hold 0.3 F12
for i in $(seq 50); do [ -s screenshot000.png ] && break; sleep 0.1; done
check "F12 writes screenshot000.png" [ -s screenshot000.png ]
finish altf4
check "Left Alt + F4 exits 0 (got $rc)" [ "$rc" = 0 ]
check "save.cfg and tilemap.bmp written, internal res off" files_written
check "save.cfg records internal res off" setting 'gr.internalres=false'
cd ..

# --- the same start on both systems, ended by a close request ---
for side in linux windows; do
  mkdir "$side" && cd "$side" && ln -s "$repo/res" res
  if [ $side = linux ]; then start "$linux"; else start_exe; fi
  finish close
  check "$side: the close request exits 0 (got $rc)" [ "$rc" = 0 ]
  check "$side: save.cfg and tilemap.bmp written" files_written
  cd ..
done
check "tilemap.bmp is byte-identical to the Linux build's" cmp -s linux/tilemap.bmp windows/tilemap.bmp

# --- a missing asset: the same warning on both. Windows closes any window on
# Alt + F4 (either Alt): Right Alt ends the Windows build ---
for side in linux windows; do
  mkdir "$side-missing" && cd "$side-missing" && cp -r "$repo/res" res && rm res/fonts/dos.fnt
  if [ $side = linux ]; then start "$linux"; finish altf4; else start_exe; finish raltf4; fi
  check "$side without res/fonts/dos.fnt: exits 0 (got $rc)" [ "$rc" = 0 ]
  grep -a 'res/fonts/dos.fnt' out.txt | sed 's/\r$//' > ../$side-warning.txt
  cd ..
done
check "the warning names the missing file" [ -s windows-warning.txt ]
check "the warning is the Linux build's" cmp -s linux-warning.txt windows-warning.txt

# --- started from another folder: the exe's own folder is the game's ---
mkdir exehome elsewhere && cp "$exe" exehome/ && ln -s "$repo/res" exehome/res
cd elsewhere
start bash "$repo/scripts/wine-run.sh" "$(realpath ../exehome/quarnvale.exe)"
finish close
check "from another folder: exits 0 (got $rc)" [ "$rc" = 0 ]
check "from another folder: save.cfg and tilemap.bmp beside the exe" files_written_in ../exehome
check "from another folder: none where it was started" [ ! -e save.cfg -a ! -e tilemap.bmp ]
cd ..

# --- res\ nowhere: a message box, exit code 4, nothing written ---
mkdir nores && cp "$exe" nores/ && mkdir nores/elsewhere && cd nores/elsewhere
bash "$repo/scripts/wine-run.sh" "$(realpath ../quarnvale.exe)" > out.txt 2> err.txt &
game=$!
box=$(x_wait_named_window "$game" 'Quarnvale could not start')
check "no res anywhere: a message box titled \"Quarnvale could not start\"" [ -n "$box" ]
[ -n "$box" ] && { x_focus "$box"; xdotool key --window "$box" Return; }
rc=timeout
x_wait_exit "$game" 30 && rc=$X_RC
game=""
check "no res anywhere: exit code 4 (got $rc)" [ "$rc" = 4 ]
check "no res anywhere: the log says what to do" grep -q 'no res folder in .*Unpack the whole archive' out.txt
check "no res anywhere: nothing written" [ "$(ls -A | grep -vxE 'out.txt|err.txt')$(ls -A .. | grep -vxE 'elsewhere|quarnvale.exe')" = "" ]
cd ../..

if [ "$fails" -gt 0 ]; then
  for f in */out.txt; do echo "--- $f"; tail -n 8 "$f"; done
  diff linux-warning.txt windows-warning.txt
  exit 1
fi
echo "the Windows exe plays as the Linux build"
