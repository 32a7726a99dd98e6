#!/usr/bin/env bash
# The real binary started where a player may start it: from another folder
# (the program's own folder holds res/), with res/ nowhere, and in a folder it
# cannot write to (the player's own folder takes the files). Also: leftovers
# of writes cut short by a crash are removed at start, and nothing else.
# Usage: bash folders.sh <path-to-quarnvale> <repo-dir>
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
source "$repo/tests/e2e/common.bash" folders

# play DIR COMMAND...: starts COMMAND from DIR, waits for its window, presses
# F12 and quits with Left Alt + F4; sets rc, and title to the window's title
# after F12. Output in $work/out.txt.
play() {
  local dir=$1
  shift
  (cd "$dir" && exec "$@") >"$work/out.txt" 2>"$work/err.txt" &
  game=$!
  win=$(x_find_window "$game" quarnvale 120) || { echo "FAIL - no game window"; cat "$work/out.txt"; exit 1; }
  x_focus "$win"
  sleep 1
  x_hold 0.3 F12
  sleep 0.5
  title=$(xdotool getwindowname "$win" 2>/dev/null)
  quit_game
}
listing() { ls -A "$1" | tr '\n' ' '; }

# --- started from another folder: the program's folder is the game's ---
mkdir "$work/game" "$work/elsewhere"
cp "$bin" "$work/game/quarnvale"
ln -s "$repo/res" "$work/game/res"
# A process that is gone, and one that runs (this script)
sh -c 'exit 0' & dead=$!
wait "$dead"
for name in "save.cfg.$dead-0.tmp" "tilemap.bmp.$dead-2.tmp" "save.cfg.$$-0.tmp" "save.cfg.$dead-0.tmp.bak" \
  "notes.$dead.tmp"; do
  printf 'half' > "$work/game/$name"
done
play "$work/elsewhere" "$work/game/quarnvale"
check "from another folder: exits 0 (got $rc)" [ "$rc" = 0 ]
check "from another folder: the player definition is read beside the program" \
  bash -c "! grep -q 'player definition .* cannot be read' '$work/out.txt'"
check "from another folder: save.cfg, tilemap.bmp and the screenshot beside the program" \
  [ -s "$work/game/save.cfg" -a -s "$work/game/tilemap.bmp" -a -s "$work/game/screenshot000.png" ]
check "from another folder: nothing written where it was started ($(listing "$work/elsewhere"))" \
  [ -z "$(ls -A "$work/elsewhere")" ]
check "leftovers of an ended process removed" \
  [ ! -e "$work/game/save.cfg.$dead-0.tmp" -a ! -e "$work/game/tilemap.bmp.$dead-2.tmp" ]
check "a running process's temporary file and near misses kept" \
  [ -e "$work/game/save.cfg.$$-0.tmp" -a -e "$work/game/save.cfg.$dead-0.tmp.bak" -a -e "$work/game/notes.$dead.tmp" ]
check "the removal is said" grep -qF "removed $work/game/save.cfg.$dead-0.tmp" "$work/out.txt"
check "the window keeps its title" [ "$title" = quarnvale ]

# --- res/ nowhere: said in words, exit code 4, nothing written ---
mkdir "$work/empty"
(cd "$work/empty" && exec "$bin") >"$work/out.txt" 2>"$work/err.txt"
rc=$?
last=$(grep -v '^[[:space:]]*$' "$work/out.txt" | tail -n 1)
check "no res anywhere: exit code 4 (got $rc)" [ "$rc" = 4 ]
has() { printf '%s' "$1" | grep -qF -- "$2"; }
check "no res anywhere: the last line names both places" \
  has "$last" "no res folder in $work/empty or beside the program in $(dirname "$bin")."
check "no res anywhere: and says what to do" has "$last" "Unpack the whole archive"
check "no res anywhere: no window opened" bash -c "! grep -q 'Device initialized' '$work/out.txt'"
check "no res anywhere: nothing written ($(listing "$work/empty"))" [ -z "$(ls -A "$work/empty")" ]

# --- a game folder nobody can write (a read-only view of it, for this process only) ---
ro="$work/ro"
mkdir "$ro"
ln -s "$repo/res" "$ro/res"
printf 'gr.fov=90\n' > "$ro/save.cfg"
user="$work/xdg/quarnvale"
readonly_play() {
  play "$ro" env XDG_DATA_HOME="$work/xdg" \
    unshare -m --propagation private sh -c 'mount --bind -o ro . . && cd "$PWD" && exec "$0"' "$bin"
}
if unshare -m --propagation private true 2>/dev/null; then
  readonly_play
  check "read-only folder: exits 0 (got $rc)" [ "$rc" = 0 ]
  check "read-only folder: nothing written there ($(listing "$ro"))" [ "$(listing "$ro")" = "res save.cfg " ]
  check "read-only folder: save.cfg, tilemap.bmp and the screenshot in $user" \
    [ -s "$user/save.cfg" -a -s "$user/tilemap.bmp" -a -s "$user/screenshot000.png" ]
  check "read-only folder: the player's folder is the player's alone" [ "$(stat -c %a "$user")" = 700 ]
  check "read-only folder: the game folder's save.cfg was read" grep -qx 'gr.fov=90' "$user/save.cfg"
  check "read-only folder: said once" [ "$(grep -c "the game's folder $ro is read-only .*go to $user" "$work/out.txt")" = 1 ]
  check "read-only folder: F12 says where the screenshot is" grep -qF "F12: the screenshot is in $user" "$work/out.txt"
  check "read-only folder: and so does the title ($title)" [ "$title" = "quarnvale - screenshots are in $user" ]
  # Next time the player's own save.cfg comes first.
  sed -i 's/^gr.fov=.*/gr.fov=100/' "$user/save.cfg"
  readonly_play
  check "read-only folder, again: the player's save.cfg was read" grep -qx 'gr.fov=100' "$user/save.cfg"
  check "read-only folder, again: the next screenshot number" [ -s "$user/screenshot001.png" ]
else
  echo "skip - read-only folder (no private mount namespace here)"
fi

if [ "$fails" -gt 0 ]; then
  echo "--- stdout of the last run"; cat "$work/out.txt"; echo "--- stderr"; cat "$work/err.txt"
  exit 1
fi
echo "all end-to-end folder checks passed"
