#!/usr/bin/env bash
# `make package-test`: the real package on this system. Installs it with apt;
# a user account made for the test (useradd -m) plays through the command of
# the installed menu entry (from an unrelated directory, on the test's X
# display), and the game's files must land in that user's
# ~/.local/share/quarnvale only. Given the desktop game's reference pictures
# (QUARNVALE_REFERENCE, from tests/release/reference.sh), the same user's
# command also replays its recording and must draw the same frames. Then the
# package is removed, none of its files may be left, and the user is deleted
# with its home. It changes the system, so it needs root and is not part of
# `make test` (CI runs it on a throwaway machine).
# Usage: bash apt.sh <package.deb> <repo-dir>
set -uo pipefail
deb=$(realpath "$1")
repo=$(realpath "$2")
if [ "$(id -u)" -ne 0 ]; then
  echo "package-test installs a package, so it runs as root only (as in CI)" >&2
  exit 1
fi
source "$repo/tests/e2e/common.bash" apt
source "$repo/tests/e2e/peruser.bash"
source "$repo/tests/release/frames.bash"
export DEBIAN_FRONTEND=noninteractive

if dpkg-query -W -f='${Status}' quarnvale 2>/dev/null | grep -q "ok installed"; then
  echo "note - quarnvale was installed before; it is replaced now and removed at the end"
fi
if ! apt-get install -y --allow-downgrades "$deb" >apt-install.log 2>&1; then
  echo "FAIL - apt-get install $deb"; cat apt-install.log; exit 1
fi
check "apt installed quarnvale $(dpkg-query -W -f='${Version}' quarnvale)" \
  [ "$(dpkg-query -W -f='${Status} ${Version}' quarnvale)" = "install ok installed 0.03g-1" ]
dpkg -L quarnvale | sort > installed.txt
check "dpkg lists the package's files" grep -qx /usr/lib/games/quarnvale/quarnvale installed.txt

# The player: an account of its own, made now and deleted at the end with its
# home. It reaches the test's display as any client of it does: the socket is
# open to all, and the display's cookie, if it has one, is copied to it.
player=""
for n in $(seq 20); do
  candidate=qvplayer$((RANDOM % 9000 + 1000))
  id "$candidate" >/dev/null 2>&1 && continue
  useradd -m -s /bin/sh "$candidate" && player=$candidate
  break
done
[ -n "$player" ] || { echo "FAIL - no user account could be made for the test"; exit 1; }
delete_player() { userdel -r -f "$player" 2>/dev/null; }
trap 'cleanup; delete_player' EXIT
home=$(getent passwd "$player" | cut -d: -f6)
owns_home() { [ -d "$home" ] && [ "$(stat -c %U "$home")" = "$player" ]; }
check "a new user $player has the home $home" owns_home
xauth=()
if [ -n "${XAUTHORITY:-}" ] && [ -r "$XAUTHORITY" ]; then
  install -o "$player" -m 600 "$XAUTHORITY" "$home/.Xauthority"
  xauth=(XAUTHORITY="$home/.Xauthority")
fi
# as_player CMD...: CMD as that user, in the environment a desktop session
# gives a program it starts (its login's HOME, PATH with /usr/games, the
# display). setpriv runs CMD in place, so the game is a child of this job.
as_player=(setpriv --reuid="$player" --regid="$player" --init-groups -- env -i HOME="$home" USER="$player"
  LOGNAME="$player" SHELL=/bin/sh PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
  DISPLAY="$DISPLAY" "${xauth[@]}")
elsewhere=$(mktemp -d /tmp/quarnvale-elsewhere-XXXXXX)
chown "$player:" "$elsewhere"
trap 'cleanup; rm -rf "$elsewhere"; delete_player' EXIT

# Play through the menu entry, as a desktop session would start it, from a
# starting directory of no meaning.
entry=/usr/share/applications/quarnvale.desktop
menu=$(menu_command "$entry")
check "the menu entry's command is $menu" [ "$menu" = quarnvale ]
userdir=$home/.local/share/quarnvale
before=$(find /usr/share/quarnvale /usr/lib/games/quarnvale | sort)
play_installed "$elsewhere" "${as_player[@]}" $menu
check_played "$userdir" /usr/share/quarnvale/res "$work" "$home" "$elsewhere" /usr/share/quarnvale /usr/lib/games/quarnvale
owned_by_player() { [ -d "$userdir" ] && [ -z "$(find "$home/.local" ! -user "$player" -print -quit)" ]; }
check "everything in it belongs to $player" owned_by_player
check "the directory is the player's alone (mode $(stat -c %a "$userdir"))" [ "$(stat -c %a "$userdir")" = 700 ]
check "nothing was left in the starting directory" [ -z "$(ls -A "$elsewhere")" ]
check "the installed files are unchanged" [ "$(find /usr/share/quarnvale /usr/lib/games/quarnvale | sort)" = "$before" ]

# The desktop game's frames, from the same command: its recording replayed,
# the files named relative to where the command was started
if [ -n "${QUARNVALE_REFERENCE:-}" ]; then
  install -o "$player" -m 644 "$QUARNVALE_REFERENCE/recording.qvr" "$elsewhere/"
  replayed_by_player() {
    (cd "$elsewhere" && "${as_player[@]}" $menu --replay recording.qvr --until "$1" --screenshot "$2.png") >>replay.log 2>&1
    echo "$elsewhere/$2.png"
  }
  same_frames "$QUARNVALE_REFERENCE" replayed_by_player
else
  echo "     (no comparison with the desktop game's frames: QUARNVALE_REFERENCE is not set)"
fi

# Removing: every file goes; a directory may stay only when another package owns it.
if ! apt-get remove -y quarnvale >apt-remove.log 2>&1; then
  echo "FAIL - apt-get remove quarnvale"; cat apt-remove.log; exit 1
fi
check "apt removed quarnvale" [ -z "$(dpkg-query -W -f='${Status}' quarnvale 2>/dev/null | grep -v not-installed)" ]
left=""
while IFS= read -r f; do
  [ "$f" = /. ] && continue   # the root directory, listed by every package
  [ -e "$f" ] || [ -L "$f" ] || continue
  if [ -d "$f" ] && [ ! -L "$f" ] && dpkg-query -S "$f" >/dev/null 2>&1; then continue; fi
  left+=" $f"
done < installed.txt
check "nothing of the package is left${left:+:$left}" [ -z "$left" ]
check "the player's own directory stays" [ -s "$userdir/save.cfg" ]

if [ "$fails" -gt 0 ]; then exit 1; fi
echo "all package-test checks passed"
