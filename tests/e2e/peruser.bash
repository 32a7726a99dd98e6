# Playing the installed game through its command, and checking where its files
# land. Sourced after common.bash (check, x_* helpers, $game for cleanup).

# menu_command DESKTOP-FILE: prints the command of a menu entry's Exec line,
# which must carry no field codes (the game takes no arguments).
menu_command() {
  local exec
  exec=$(sed -n 's/^Exec=//p' "$1" | head -n 1)
  case $exec in *%*) echo "menu entry $1 passes field codes: $exec" >&2; return 1 ;; esac
  printf '%s\n' "$exec"
}

# play_installed DIR CMD...: starts CMD from DIR (a directory that has nothing
# to do with the game), walks, takes an F12 screenshot, switches to third
# person and back, and quits with Left Alt + F4. Sets PLAY_RC to the exit code
# ("timeout", "nowindow"); the game's output goes to $PLAY_LOG.
PLAY_RC=""
PLAY_LOG=""
play_installed() {
  local dir=$1 win
  shift
  PLAY_LOG=$(mktemp /tmp/quarnvale-play-XXXXXX.log)
  (cd "$dir" && exec "$@") >"$PLAY_LOG" 2>&1 &
  game=$!
  PLAY_RC=nowindow
  win=$(x_find_window "$game" quarnvale 120) || { game=""; return 1; }
  x_focus "$win"
  sleep 1   # the first update builds the map
  x_hold 0.6 w
  xte "keydown F12" "usleep 150000" "keyup F12"
  sleep 0.5
  x_hold 0.2 F5
  x_hold 0.2 F5
  x_quit "$game" || kill "$game" 2>/dev/null
  PLAY_RC=$X_RC
  game=""
  [ "$PLAY_RC" = 0 ]
}

# game_files_outside USERDIR ROOT...: prints every file the game writes
# (save.cfg, tilemap.bmp, screenshots, their temporary files) found below the
# ROOTs but not in USERDIR.
game_files_outside() {
  local userdir=$1
  shift
  find "$@" \( -name 'save.cfg*' -o -name 'tilemap.bmp*' -o -name 'screenshot*.png*' \) \
    ! -path "$userdir/*" -print 2>/dev/null
}

# check_played USERDIR DATA ROOT...: the game's files landed in USERDIR, whose
# res links to DATA, and nowhere else below the ROOTs.
check_played() {
  local userdir=$1 data=$2
  shift 2
  check "the game ran and quit with Left Alt + F4 (exit code $PLAY_RC)" [ "$PLAY_RC" = 0 ]
  check "save.cfg landed in $userdir" [ -s "$userdir/save.cfg" ]
  check "tilemap.bmp landed in $userdir" [ "$(stat -c %s "$userdir/tilemap.bmp" 2>/dev/null)" = $((54 + 1024 * 1024 * 3)) ]
  check "the F12 screenshot landed in $userdir" [ -s "$userdir/screenshot000.png" ]
  check "res in $userdir links to the installed data" [ "$(readlink "$userdir/res")" = "$data" ]
  local stray
  stray=$(game_files_outside "$userdir" "$@" | tr '\n' ' ')
  check "no game file anywhere else${stray:+: $stray}" [ -z "$stray" ]
  if [ "$fails" -gt 0 ] && [ -n "$PLAY_LOG" ]; then echo "--- the game's output"; cat "$PLAY_LOG"; fi
  rm -f "$PLAY_LOG"
}
