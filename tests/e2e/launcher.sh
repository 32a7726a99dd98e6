#!/usr/bin/env bash
# The installed quarnvale command around the game: --version, a prefix that
# would put the game's data in the player's own directory (refused when
# installing and when starting), and a game that fails to start, whose reason
# reaches the desktop (notify-send, else a zenity dialog) and standard error.
# Usage: bash launcher.sh <path-to-quarnvale> <repo-dir>
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
build=$(dirname "$bin")
source "$repo/tests/e2e/common.bash" launcher

prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >install.log 2>&1; then
  echo "FAIL - cmake --install"; cat install.log; exit 1
fi
cmd=$prefix/games/quarnvale
version=$(cat "$repo/VERSION")

# --- --version: the launcher answers, nothing is made ---
home=$work/home
mkdir -p "$home"
out=$(HOME="$home" "$cmd" --version 2>&1)
rc=$?
check "--version exits 0 (got $rc)" [ "$rc" = 0 ]
check "--version prints \"quarnvale $version\" (got \"$out\")" [ "$out" = "quarnvale $version" ]
check "--version made nothing" [ -z "$(ls -A "$home")" ]

# --- a prefix whose data would be the player's own directory ---
# refused_install WHAT PREFIX ENV...: cmake --install into PREFIX is refused
# with a message naming the reason, and nothing is installed there.
refused_install() {
  local what=$1 pfx=$2 rc
  shift 2
  env "$@" cmake --install "$build" --prefix "$pfx" >refused.log 2>&1
  rc=$?
  check "$what: install refused (exit code $rc)" [ "$rc" != 0 ]
  check "$what: says why" grep -q "Refusing to install into .* which is your own game directory" \
    <(tr -s ' \n' '  ' <refused.log)
  check "$what: nothing installed" [ -z "$(find "$pfx" -type f 2>/dev/null)" ]
}
refused_install "prefix ~/.local" "$work/h1/.local" -u XDG_DATA_HOME HOME="$work/h1"
refused_install "prefix below XDG_DATA_HOME" "$work/xdg" HOME="$home" XDG_DATA_HOME="$work/xdg/share"
mkdir -p "$work/h2/.local/share"
ln -s "$work/h2/.local" "$work/h2/dotlocal"
refused_install "prefix through a link to ~/.local" "$work/h2/dotlocal" -u XDG_DATA_HOME HOME="$work/h2"
check "prefix ~/.local is accepted for another player" \
  env -u XDG_DATA_HOME HOME="$home" cmake --install "$build" --prefix "$work/h1/.local" >/dev/null 2>&1
# ...and the command that player h1 then starts refuses instead of playing
# inside its own data.
before=$(find "$work/h1" -printf '%P %y %m\n' | sort)
env -u XDG_DATA_HOME HOME="$work/h1" timeout 20 "$work/h1/.local/games/quarnvale" >start.log 2>&1
rc=$?
check "starting it as h1: exit code 1 (got $rc)" [ "$rc" = 1 ]
check "starting it as h1: says why" grep -q "installed inside your own game directory" start.log
check "starting it as h1: nothing changed" [ "$(find "$work/h1" -printf '%P %y %m\n' | sort)" = "$before" ]

# --- a game that cannot start, the launcher not started from a terminal ---
# A copy of the installation whose game program is a stand-in: it prints some
# output, then the reason (in colour, as the game's error lines are), and exits.
stub=$work/stub
mkdir -p "$stub/games" "$stub/lib/games/quarnvale" "$stub/share/quarnvale" "$work/tools"
cp "$cmd" "$stub/games/quarnvale"
ln -s "$prefix/share/quarnvale/res" "$stub/share/quarnvale/res"
cat >"$stub/lib/games/quarnvale/quarnvale" <<'STUB'
#!/bin/sh
echo "INFO: starting"
[ "$STUB_RC" = 0 ] || printf '\033[1m\033[31mcannot open the window: no display\033[0m\n\n' >&2
exit "$STUB_RC"
STUB
chmod +x "$stub/lib/games/quarnvale/quarnvale"
# Desktop tools that note how they were called (notify-send can fail: no
# notification service in the session).
for tool in notify-send zenity; do
  printf '#!/bin/sh\nprintf "%%s|" "$@" >> "%s/%s.called"; echo >> "%s/%s.called"\nexit ${%s_RC:-0}\n' \
    "$work" "$tool" "$work" "$tool" "$(echo "$tool" | tr -d -)" >"$work/tools/$tool"
  chmod +x "$work/tools/$tool"
done
reason="cannot open the window: no display"
# start_stub RC ENV...: starts the stand-in through the launcher with output to
# a file; sets rc.
start_stub() {
  local code=$1
  shift
  rm -f "$work"/*.called
  env STUB_RC="$code" HOME="$home" PATH="$work/tools:$PATH" "$@" "$stub/games/quarnvale" >stub.out 2>stub.err </dev/null
  rc=$?
}
start_stub 1
check "failed start: the launcher exits 1 (got $rc)" [ "$rc" = 1 ]
check "failed start: notify-send shows the reason" \
  grep -qxF -- "-u|critical|-i|quarnvale|Quarnvale could not start|$reason|" "$work/notify-send.called"
check "failed start: no dialog as well" [ ! -e "$work/zenity.called" ]
check "failed start: the game's output is on standard error" \
  grep -q "INFO: starting" stub.err
check "failed start: the reason is on standard error" grep -q "$reason" stub.err
start_stub 3 notifysend_RC=1
check "no notification service: exit code 3 (got $rc)" [ "$rc" = 3 ]
check "no notification service: a zenity dialog shows the reason" \
  grep -qxF -- "--error|--title=Quarnvale|--no-markup|--text=$reason|" "$work/zenity.called"
start_stub 0
check "a game that ends well: exit code 0 (got $rc)" [ "$rc" = 0 ]
check "a game that ends well: nothing shown" [ ! -e "$work/notify-send.called" ] && [ ! -e "$work/zenity.called" ]
check "a game that ends well: its output is passed on" grep -q "INFO: starting" stub.err
check "no temporary file is left" [ -z "$(find "${TMPDIR:-/tmp}" -maxdepth 1 -name 'quarnvale.*' -newer install.log 2>/dev/null)" ]

if [ "$fails" -gt 0 ]; then
  for f in refused.log start.log stub.err; do echo "--- $f"; cat "$f" 2>/dev/null; done
  exit 1
fi
echo "all launcher checks passed"
