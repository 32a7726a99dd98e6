# Shared by the Wine scripts, sourced after tests/e2e/common.bash: starts the
# game and waits for its first world frame.
# start PROGRAM...: runs it in the current directory, sets game and win.
start() {
  "$@" > out.txt 2> err.txt &
  game=$!
  local i
  win=$(x_wait_named_window "$game" quarnvale)
  [ -n "$win" ] || { echo "FAIL - no game window"; tail out.txt err.txt; exit 1; }
  x_focus "$win"
  # Wait for the first world frame (the first update builds the map; under
  # Wine on a loaded machine that can take several seconds): keys sent
  # before it are lost.
  for i in $(seq 120); do drawn && break; sleep 0.5; done
  sleep 1
}
# drawn: the toolbar along the bottom edge is on the window (a window not yet
# drawn is one flat colour there)
drawn() {
  import -window "$win" probe.png 2>/dev/null &&
    [ "$(convert probe.png -crop 380x16+0+224 +repage -format '%[fx:standard_deviation>0.05]' info: 2>/dev/null)" = 1 ]
}
