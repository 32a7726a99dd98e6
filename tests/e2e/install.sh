#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the layout, the menu entry, the man
# page, and the installed command played from an unrelated directory with a
# scratch HOME, whose files must land in $XDG_DATA_HOME/quarnvale (or
# ~/.local/share/quarnvale) and nowhere else. Then the command's refusals: no
# home, a read-only home, paths in the way, a directory it cannot finish.
# Usage: bash install.sh <path-to-quarnvale> <repo-dir>
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
build=$(dirname "$bin")
source "$repo/tests/e2e/common.bash" install
source "$repo/tests/e2e/peruser.bash"

prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >install.log 2>&1; then
  echo "FAIL - cmake --install"; cat install.log; exit 1
fi
data=$prefix/share/quarnvale/res
cmd=$prefix/games/quarnvale
entry=$prefix/share/applications/quarnvale.desktop

# --- the layout ---
check "the command is installed, executable" [ -x "$cmd" ]
check "the game program is installed, executable" [ -x "$prefix/lib/games/quarnvale/quarnvale" ]
check "the data is the repository's res/" diff -r "$repo/res" "$data" -x 'save.cfg*' -x 'tilemap.bmp*' -x 'screenshot*'
for n in 16 22 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${n}x$n/apps/quarnvale.png
  check "icon ${n}x$n is a ${n}x$n PNG" [ "$(identify -format '%m %wx%h' "$icon" 2>/dev/null)" = "PNG ${n}x$n" ]
done
man6=$prefix/share/man/man6/quarnvale.6.gz
check "the man page is gzip without a time stamp" [ "$(od -An -tx1 -N8 "$man6" | tr -d ' ')" = 1f8b080000000000 ]
check "the man page formats without warnings" [ -z "$(man --warnings -l "$man6" 2>&1 >/dev/null)" ]
check "the man page names the player's directory" grep -q 'XDG_DATA_HOME/quarnvale' <(zcat "$man6")
for f in README.md copyright; do
  check "share/doc/quarnvale/$f" [ -s "$prefix/share/doc/quarnvale/$f" ]
done

# --- the menu entry ---
check "desktop-file-validate accepts the menu entry" desktop-file-validate "$entry"
for key in 'Type=Application' 'Categories=Game;' 'Icon=quarnvale' 'Comment=' 'Exec=quarnvale'; do
  check "the menu entry has $key" grep -q "^$key" "$entry"
done
menu=$(menu_command "$entry")
check "the menu command is the installed launcher" \
  [ "$(PATH="$prefix/games:/usr/bin:/bin" sh -c 'command -v "$1"' sh "$menu")" = "$cmd" ]

# --- playing: from an unrelated directory, with quotes, spaces and a dash in
# the data path, which does not exist yet ---
home=$work/home
elsewhere=$work/elsewhere
mkdir -p "$home" "$elsewhere"
xdg="$home/my data/it's -x"
find "$prefix" -printf '%P %s\n' | sort > before.txt
play_installed "$elsewhere" env HOME="$home" XDG_DATA_HOME="$xdg" PATH="$prefix/games:$PATH" $menu
check_played "$xdg/quarnvale" "$data" "$work"
check "the player's directory is private (700)" [ "$(stat -c %a "$xdg/quarnvale")" = 700 ]
check "nothing was left in the starting directory" [ -z "$(ls -A "$elsewhere")" ]
find "$prefix" -printf '%P %s\n' | sort > after.txt
check "the installation is unchanged" cmp -s before.txt after.txt

# Without XDG_DATA_HOME: ~/.local/share/quarnvale. A second start reuses it.
rm -rf "$home"
home2=$work/home2
mkdir -p "$home2"
play_installed "$elsewhere" env -u XDG_DATA_HOME HOME="$home2" "$cmd"
check_played "$home2/.local/share/quarnvale" "$data" "$work"
cp "$home2/.local/share/quarnvale/save.cfg" saved.cfg
# (as if the game had been installed elsewhere before: a stale link)
ln -sfn "$work/old-prefix/res" "$home2/.local/share/quarnvale/res"
play_installed "$elsewhere" env -u XDG_DATA_HOME HOME="$home2" "$cmd"
check "a second start in the same directory exits 0 (got $PLAY_RC)" [ "$PLAY_RC" = 0 ]
check "and keeps the settings" cmp -s saved.cfg "$home2/.local/share/quarnvale/save.cfg"
check "and points a stale res link at the installed data" [ "$(readlink "$home2/.local/share/quarnvale/res")" = "$data" ]
rm -f saved.cfg

# --- refusals: exit code, message, and nothing made ---
# refuse CODE MESSAGE-PATTERN WHAT ENV...: runs the command with the given
# environment from $elsewhere and checks it fails as expected, before any window.
refuse() {
  local code=$1 pattern=$2 what=$3 rc
  shift 3
  (cd "$elsewhere" && env "$@" timeout 20 "$cmd" ${REFUSE_ARGS:-}) >refuse.out 2>&1
  rc=$?
  check "$what: exit code $code (got $rc)" [ "$rc" = "$code" ]
  check "$what: says \"$pattern\"" grep -q -- "$pattern" refuse.out
}
t=$work/t
mkdir -p "$t"
snapshot() { find "$t" -printf '%P %y %m\n' | sort; }
snap=$(snapshot)
refuse 1 "does not exist" "missing home" -u XDG_DATA_HOME HOME="$t/nohome"
refuse 1 "HOME is not set" "no HOME" -u XDG_DATA_HOME -u HOME
refuse 1 "not an absolute path" "relative HOME" -u XDG_DATA_HOME HOME=relative/home
check "nothing was made for a missing home" [ "$(snapshot)" = "$snap" ]

: > "$t/afile"
snap=$(snapshot)
refuse 1 "not a directory" "XDG_DATA_HOME below a file" HOME="$t" XDG_DATA_HOME="$t/afile/deeper"
check "nothing was made below the file" [ "$(snapshot)" = "$snap" ]
mkdir -p "$t/xdg"
: > "$t/xdg/quarnvale"
snap=$(snapshot)
refuse 1 "in the way" "a file named quarnvale" HOME="$t" XDG_DATA_HOME="$t/xdg"
check "the file in the way is left as it was" [ "$(snapshot)" = "$snap" ]
rm -rf "$t/xdg"

# A step that fails after the directories were made (a stand-in ln that always
# fails): what was made is removed again.
mkdir -p "$work/noln"
printf '#!/bin/sh\nexit 1\n' > "$work/noln/ln"
chmod +x "$work/noln/ln"
snap=$(snapshot)
refuse 1 "cannot link" "link step fails" HOME="$t" XDG_DATA_HOME="$t/new/deeper" PATH="$work/noln:$PATH"
check "no half-made directory is left" [ "$(snapshot)" = "$snap" ]

# A relative XDG_DATA_HOME is ignored: the directory is the one in HOME (the
# failing ln stops it there again, before the game starts).
mkdir -p "$t/h"
snap=$(snapshot)
refuse 1 "cannot link $t/h/.local/share/quarnvale/res" "relative XDG_DATA_HOME" \
  HOME="$t/h" XDG_DATA_HOME=rel PATH="$work/noln:$PATH"
check "relative XDG_DATA_HOME: says it is ignored" grep -q "ignoring XDG_DATA_HOME" refuse.out
check "relative XDG_DATA_HOME: nothing made" [ "$(snapshot)" = "$snap" ]

REFUSE_ARGS=--help refuse 0 "XDG_DATA_HOME/quarnvale" "--help" HOME="$t"
check "--help made nothing" [ "$(snapshot)" = "$snap" ]
# Options pass through to the game, which refuses what it cannot play; a map
# named relative to where the player is is found from there.
REFUSE_ARGS=--fullscreen refuse 2 "unknown option \"--fullscreen\"" "an unknown option" HOME="$t"
REFUSE_ARGS="--map no-such.png" refuse 2 "$elsewhere/no-such.png: No such file" "--map, relative" HOME="$t"
REFUSE_ARGS="no-such.png" refuse 2 "$elsewhere/no-such.png: No such file" "a bare map, relative" HOME="$t"
REFUSE_ARGS="--generate 40000" refuse 2 "not \"40000\"" "--generate, value as given" HOME="$t"

# A read-only home: a private read-only view of it, for this one process.
ro=$t/rohome
mkdir -p "$ro"
if unshare -m --propagation private true 2>/dev/null; then
  (cd "$elsewhere" && HOME="$ro" XDG_DATA_HOME='' unshare -m --propagation private \
     sh -c 'mount --bind -o ro "$HOME" "$HOME" && exec "$0"' "$cmd") >refuse.out 2>&1
  rc=$?
  check "read-only home: exit code 1 (got $rc)" [ "$rc" = 1 ]
  check "read-only home: says so" grep -q "read-only" refuse.out
  check "read-only home: nothing made" [ -z "$(ls -A "$ro")" ]
else
  echo "skip - read-only home (no private mount namespace here)"
fi

if [ "$fails" -gt 0 ]; then
  echo "--- last refusal output"; cat refuse.out 2>/dev/null
  exit 1
fi
echo "all install checks passed"
