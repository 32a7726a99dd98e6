#!/usr/bin/env bash
# `make run`: plays the game from the repository root (its res/ are the assets).
# With a working display the game simply opens. Without one it runs on a
# virtual display, takes a short scripted tour with simulated keys and clicks,
# saves a screenshot after each step into tour-<time>/, quits with Left Alt + F4
# and says what it did.
set -uo pipefail
bin=$(realpath "${1:-build/quarnvale}")
repo=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo"
source "$repo/scripts/xlib.sh"

if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  exec "$bin"
fi

echo "run: no display here, so the game takes a scripted tour on a virtual one"
bash "$repo/scripts/setup.sh" tour
x_start_xvfb || exit 1
export LIBGL_ALWAYS_SOFTWARE=1
shots="tour-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$shots"
log="$shots/game-output.txt"

"$bin" >"$log" 2>&1 &
game=$!
trap '[ -n "$game" ] && kill "$game" 2>/dev/null; x_stop_xvfb' EXIT

win=$(x_find_window "$game" quarnvale 120) || {
  echo "run: the game window did not appear; its output:"; cat "$log"; exit 1
}
x_focus "$win"
sleep 1.5   # the first update builds the map

n=0
shot() {  # shot NAME DESCRIPTION
  n=$((n + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$shots" "$n" "$1")
  sleep 0.3
  import -window "$win" "$file" 2>/dev/null || import -window root "$file"
  printf '  %-44s -> %s\n' "$2" "$file"
}
step_alive() {
  if ! kill -0 "$game" 2>/dev/null; then
    echo "run: the game ended early; its output is in $log"; exit 1
  fi
}

# Menu clicks in window pixels of the 380 x 240 start-up window.
echo "run: tour steps"
shot start "started in the world"
x_hold 1.5 w;                 step_alive; shot walk "walked forward (W)"
x_hold 1.5 Shift_L w;         step_alive; shot sprint "sprinted (Shift + W)"
x_hold 0.15 space; sleep 0.1; step_alive; shot jump "jumped (Space)"
x_hold 0.8 Left;              step_alive; shot turn "turned left (Left arrow)"
x_hold 0.8 Right
x_hold 0.15 F3;               step_alive; shot debug "debug line on (F3)"
x_hold 0.15 F5;               step_alive; shot thirdperson "third person (F5)"
x_hold 0.15 F5;               step_alive; shot firstperson "first person again (F5)"
x_hold 0.15 F3
x_hold 0.15 Escape;           step_alive; shot menu "in-game menu (Escape)"
x_click "$win" 190 150;       step_alive; shot options "options"
x_click "$win" 190 50;        step_alive; shot graphics "options > graphics"
x_click "$win" 190 110;       step_alive; shot options-again "back to options"
x_click "$win" 190 190;       step_alive; shot menu-again "back to the in-game menu"
x_click "$win" 190 190;       step_alive; shot mainmenu "exit to the main menu"
x_click "$win" 194 120;       step_alive; shot classic "classic: back into the world"

echo "run: quitting with Left Alt + F4"
rc=timeout
for try in 1 2 3; do
  x_hold 0.4 Alt_L F4
  if x_wait_exit "$game" 20; then rc=$X_RC; break; fi
done
[ "$rc" = timeout ] && { echo "run: the game did not quit; stopping it"; kill "$game"; }
game=""
echo "run: the game exited with code $rc"
echo "run: $n screenshots and the game's output are in $repo/$shots/"
[ "$rc" = 0 ]
