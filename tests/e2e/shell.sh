#!/usr/bin/env bash
# The real binary on an X display: window size, start-up log, which keys end
# the game, and the settings file it leaves behind.
# Usage: bash shell.sh <path-to-quarnvale> <repo-dir>
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
source "$repo/tests/e2e/common.bash" shell

ESC=$'\e'
defaults="# health options
# sleep warning, auto-close and not allowing to open game
health.sleep=false
# break warning, freezes game for 30 minutes every 2 hours
health.break=false
gr.distance=1
gr.fov=80
gr.resolution=1
gr.internalres=true
gr.scale=1
svr.item=127.0.0.1:25570"

# start_game: runs the game in the background, finds and focuses its window.
start_game() {
  "$bin" >out.txt 2>err.txt &
  game=$!
  win=$(x_find_window "$game" quarnvale 120) || { echo "FAIL - no game window"; cat out.txt err.txt; exit 1; }
  x_focus "$win"
  # Let it run a moment (the first update builds the map).
  sleep 1
}

# quit_game: Left Alt + F4; sets rc to the exit code (or "timeout").
# A heavily loaded machine may miss one short hold, so it tries a few times.
quit_game() {
  x_quit "$game"
  rc=$X_RC
  game=""
}

alive() { kill -0 "$game" 2>/dev/null && [ "$(awk '{print $3}' /proc/$game/stat)" != Z ]; }

# --- first launch: no save.cfg ---
start_game
check "window is 380x240" [ "$(x_geometry "$win")" = "380x240" ]

# The window's icon (_NET_WM_ICON: width, height, then ARGB pixels) is the
# menu entry's picture, pixel for pixel.
icon_argb() {
  convert "$repo/res/images/icon.png" -depth 8 RGBA:- | od -An -v -tu1 |
    awk '{ for (i = 1; i <= NF; i++) v[n++] = $i }
         END { printf "64, 64"; for (i = 0; i < n; i += 4) printf ", %.0f", v[i+3] * 16777216 + v[i] * 65536 + v[i+1] * 256 + v[i+2] }'
}
window_icon() { xprop -id "$win" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | sed 's/^_NET_WM_ICON = //'; }
check "window icon is res/images/icon.png" [ "$(window_icon)" = "$(icon_argb)" ]

blue() { import -window "$win" "$work/shot.png" 2>/dev/null && convert "$work/shot.png" -format '%[fx:mean.b-mean.r]' info:; }
before=$(blue)
x_hold 0.3 Escape
sleep 0.5
check "Escape does not quit" alive
after=$(blue)
# The in-game menu's translucent blue overlay shows that the key arrived.
check "Escape opened the in-game menu (blue minus red $before -> $after)" awk "BEGIN{exit !($after > $before + 0.1)}"
x_hold 0.3 Escape   # and closes the menu again
sleep 0.3

x_hold 0.4 Alt_R F4
sleep 0.5
check "Right Alt + F4 does not quit" alive

quit_game
check "Left Alt + F4 quits with exit code 0 (got $rc)" [ "$rc" = 0 ]

banner="${ESC}[33mbe warned that${ESC}[0m
${ESC}[1m${ESC}[31mERRORS MIGHT OCCUR!!!${ESC}[0m"
check "stdout starts with the two banner lines" [ "$(head -n 2 out.txt)" = "$banner" ]
check "gl version 3 in bold red" grep -qF "${ESC}[1m${ESC}[31mgl version: 3${ESC}[0m" out.txt
# Our platform layer reports any GPU call made once the window is gone
# (raylib itself crashes on one, typically an unload from a destructor at exit).
check "no GPU call after the window closed" bash -c '! grep -q "without an OpenGL context" out.txt'
check "save.cfg holds the eleven default lines" [ "$(cat save.cfg 2>/dev/null)" = "$defaults" ]
check "save.cfg ends with a line end" [ "$(tail -c 1 save.cfg | od -An -c | tr -d ' ')" = '\n' ]

# --- a crafted save.cfg comes back in the shape the game writes ---
printf '%s\n' "# my settings" "gr.crtmode=true" "gr.scale=0" "health.sleep=true" "gr.fov=70000" \
  "gr.distance=-2" "gr.internalres=True" "svr.item=host=1:9" "junk line" > save.cfg
start_game
quit_game
check "second run exits 0 (got $rc)" [ "$rc" = 0 ]
expected="# health options
# sleep warning, auto-close and not allowing to open game
health.sleep=true
# break warning, freezes game for 30 minutes every 2 hours
health.break=false
gr.distance=-2
gr.fov=80
gr.resolution=1
gr.internalres=false
gr.scale=1
svr.item=host=1:9"
check "crafted save.cfg round-trips" [ "$(cat save.cfg)" = "$expected" ]

# --- and a file in the game's own shape is written back unchanged ---
cp save.cfg before.cfg
start_game
quit_game
check "third run exits 0 (got $rc)" [ "$rc" = 0 ]
check "its own file is stable" cmp -s before.cfg save.cfg

# --- killed mid-run, the log keeps every line written before it: each line
# goes out whole as it is written, even when stdout is a file. The library's
# own lines are flushed one by one; the game's F3 trace comes after them. ---
start_game
mapline='Texture loaded successfully (1024x1024 | GRAYSCALE | 1 mipmaps)'  # the first update's last line
for i in $(seq 600); do grep -qF "$mapline" out.txt && break; sleep 0.1; done
x_hold 0.3 F3
f3line="${ESC}[1m${ESC}[37m${ESC}[41mf3 0${ESC}[0m"
for i in $(seq 100); do grep -qxF "$f3line" out.txt && break; sleep 0.1; done
kill -KILL "$game"
wait "$game" 2>/dev/null
game=""
check "killed after F3: its trace line is in the log, whole" grep -qxF "$f3line" out.txt
check "killed: the log ends with a whole line" [ "$(tail -c 1 out.txt | od -An -c | tr -d ' ')" = '\n' ]

# --- no window: no display, or no OpenGL 3.3 context. One error line naming
# the reason, exit code 3, no GPU calls, and the player's files left alone ---
printf 'keep\n' > tilemap.bmp
printf 'gr.fov=90\n' > save.cfg
nowindow() {  # nowindow DESCRIPTION REASON COMMAND...
  local what=$1 reason=$2; shift 2
  "$@" "$bin" >out.txt 2>err.txt
  local code=$?
  check "$what: exit code 3 (got $code)" [ "$code" = 3 ]
  check "$what: one error line naming the reason" \
    [ "$(grep -c "cannot open the game window: $reason" out.txt)" = 1 ]
  check "$what: no GPU call made" bash -c '! grep -q "without an OpenGL context" out.txt'
  check "$what: tilemap.bmp and save.cfg untouched" \
    [ "$(cat tilemap.bmp save.cfg)" = "$(printf 'keep\ngr.fov=90')" ]
}
nowindow "no display" "no display" env -u DISPLAY -u WAYLAND_DISPLAY
nowindow "OpenGL 3.0" "the display offers no OpenGL 3.3 context" env MESA_GL_VERSION_OVERRIDE=3.0
rm -f tilemap.bmp save.cfg

# --- a working directory nobody can write (a read-only view of it, for this process only) ---
ro="$work/ro"
mkdir "$ro"
ln -s "$repo/res" "$ro/res"
if unshare -m --propagation private true 2>/dev/null; then
  (cd "$ro" && exec unshare -m --propagation private sh -c 'mount --bind -o ro . . && cd "$PWD" && exec "$0"' "$bin" >"$work/out.txt" 2>"$work/err.txt") &
  game=$!
  win=$(x_find_window "$game" quarnvale 120) || { echo "FAIL - no game window (read-only run)"; cat out.txt err.txt; exit 1; }
  x_focus "$win"
  sleep 1
  quit_game
  check "read-only directory: exits 0 (got $rc)" [ "$rc" = 0 ]
  check "read-only directory: nothing written" [ "$(ls -A "$ro")" = "res" ]
else
  echo "skip - read-only directory (no private mount namespace here)"
fi

if [ "$fails" -gt 0 ]; then
  echo "--- stdout of the last run"; cat out.txt; echo "--- stderr"; cat err.txt
  exit 1
fi
echo "all end-to-end shell checks passed"
