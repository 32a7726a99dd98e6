# Helpers for driving the game on an X display; sourced by scripts/run.sh and
# the end-to-end tests. Keys go through xte (it sends exactly the key named;
# xdotool adds modifiers of its own), windows are found with xdotool.

XLIB_XVFB_PID=""

# Starts a private Xvfb unless $DISPLAY already works; sets DISPLAY.
x_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then return 0; fi
  x_start_xvfb
}

# XLIB_SCREEN: the private screen's WIDTHxHEIGHTxDEPTH.
x_start_xvfb() {
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${XLIB_SCREEN:-1920x1080x24}" -nolisten tcp >/dev/null 2>&1 &
    XLIB_XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 100); do
      if xdotool getdisplaygeometry >/dev/null 2>&1; then return 0; fi
      kill -0 "$XLIB_XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XLIB_XVFB_PID" 2>/dev/null
    XLIB_XVFB_PID=""
  done
  echo "xlib: could not start Xvfb" >&2
  return 1
}

x_stop_xvfb() {
  if [ -n "$XLIB_XVFB_PID" ]; then
    kill "$XLIB_XVFB_PID" 2>/dev/null
    wait "$XLIB_XVFB_PID" 2>/dev/null
    XLIB_XVFB_PID=""
  fi
}

# x_poll_window PID SECONDS COMMAND...: prints the first window id COMMAND
# prints, asking every tenth of a second while process PID runs; fails once it
# has ended or after SECONDS.
x_poll_window() {
  local pid=$1 secs=$2 i id
  shift 2
  for i in $(seq $((secs * 10))); do
    id=$("$@" 2>/dev/null | head -n1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# x_windows_of PID NAME: the visible windows NAME of process PID and its children
x_windows_of() {
  local p
  for p in "$1" $(pgrep -P "$1"); do xdotool search --onlyvisible --pid "$p" --name "^$2\$"; done
}

# x_find_window PID NAME [SECONDS]: prints the id of the visible window NAME of
# process PID or of a child of it (the installed command runs the game as one).
x_find_window() { x_poll_window "$1" "${3:-60}" x_windows_of "$1" "$2"; }

# x_wait_named_window PID NAME [SECONDS]: prints the id of the first visible
# window named NAME, waiting while process PID runs (under Wine the window
# belongs to none of PID's own processes).
x_wait_named_window() { x_poll_window "$1" "${3:-120}" xdotool search --onlyvisible --name "^$2\$"; }

# x_focus WID: gives the window the keyboard and puts the pointer over it.
x_focus() {
  xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
  xdotool mousemove --window "$1" 10 10
}

# x_geometry WID: prints WIDTHxHEIGHT.
x_geometry() {
  xdotool getwindowgeometry "$1" | sed -n 's/^ *Geometry: *//p'
}

# x_hold SECONDS KEY...: presses the keys in order, holds them, releases in reverse.
# Holding matters: the game moves for as many frames as a key is down.
x_hold() {
  local secs=$1; shift
  local args=() k
  for k in "$@"; do args+=("keydown $k"); done
  args+=("usleep $(awk "BEGIN{printf \"%d\", $secs * 1000000}")")
  local i
  for ((i = $#; i >= 1; i--)); do args+=("keyup ${!i}"); done
  xte "${args[@]}"
}

# x_click WID X Y: left click at window coordinates, held long enough for a frame to see it.
x_click() {
  xdotool mousemove --window "$1" "$2" "$3"
  xte "usleep 150000" "mousedown 1" "usleep 200000" "mouseup 1" "usleep 150000"
}

# x_wait_exit PID SECONDS: waits for the process (a child of this shell) to
# end and sets X_RC to its exit code; fails on timeout. Call it directly, not
# in $(...): a subshell cannot collect the exit code.
X_RC=""
x_wait_exit() {
  local pid=$1 secs=$2 i
  X_RC=""
  for i in $(seq $((secs * 10))); do
    if ! kill -0 "$pid" 2>/dev/null || [ "$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null)" = Z ]; then
      wait "$pid"
      X_RC=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# x_quit PID: Left Alt + F4 to the focused game, held again if it is still
# running (a heavily loaded machine may miss one short hold); sets X_RC to its
# exit code, or "timeout". Call it directly, not in $(...).
x_quit() {
  local try
  for try in 1 2 3; do
    x_hold 0.4 Alt_L F4
    x_wait_exit "$1" 20 && return 0
  done
  X_RC=timeout
  return 1
}
