# Shared start of the end-to-end scripts: sourced as
#   source "$repo/tests/e2e/common.bash" NAME
# after bin= and repo= are set. Gives check(), a scratch working directory
# whose res/ is the repository's, a display, and cleanup on exit.
source "$repo/scripts/xlib.sh"

source "$repo/tests/checks.bash"

work=$(mktemp -d "/tmp/quarnvale-e2e-${1:-run}-XXXXXX")
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  x_stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
ln -s "$repo/res" "$work/res"
cd "$work"
export LIBGL_ALWAYS_SOFTWARE=1
x_ensure_display || exit 1

# quit_game: Left Alt + F4 to the game $game; sets rc to the exit code (or
# "timeout"). A heavily loaded machine may miss one short hold, so it tries a
# few times.
quit_game() {
  local try
  rc=timeout
  for try in 1 2 3; do
    x_hold 0.4 Alt_L F4
    if x_wait_exit "$game" 20; then rc=$X_RC; break; fi
  done
  game=""
}

# titled_window PID: prints the visible window titled quarnvale, waiting up to
# two minutes while PID lives; fails without one. (A Windows program's window
# belongs to a process of Wine's, not to the PID the script started.)
titled_window() {
  local i w=""
  for i in $(seq 1200); do
    w=$(xdotool search --onlyvisible --name '^quarnvale$' 2>/dev/null | head -n1)
    [ -n "$w" ] && break
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$w" ] && echo "$w"
}
