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

# quit_game: Left Alt + F4 to the game ($game); sets rc to the exit code (or
# "timeout"). A heavily loaded machine may miss one short hold: x_quit tries a
# few times.
quit_game() {
  x_quit "$game"
  rc=$X_RC
  game=""
}
