#!/usr/bin/env bash
# `make package-test`: the real package on this system. Installs it with apt,
# plays through the command of the installed menu entry (from an unrelated
# directory, with a scratch HOME, under Xvfb) and checks the game's files land
# in ~/.local/share/quarnvale only; then removes the package and checks that
# none of its files is left. It changes the system, so it needs root and is
# not part of `make test` (CI runs it on a throwaway machine).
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

# Play through the menu entry, as a desktop session would start it: the
# users' default PATH, a fresh home, and a starting directory of no meaning.
entry=/usr/share/applications/quarnvale.desktop
menu=$(menu_command "$entry")
check "the menu entry's command is $menu" [ "$menu" = quarnvale ]
home=$work/home
elsewhere=$work/elsewhere
mkdir -p "$home" "$elsewhere"
before=$(find /usr/share/quarnvale /usr/lib/games/quarnvale | sort)
play_installed "$elsewhere" env -u XDG_DATA_HOME HOME="$home" \
  PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games $menu
check_played "$home/.local/share/quarnvale" /usr/share/quarnvale/res "$work" /usr/share/quarnvale /usr/lib/games/quarnvale
check "nothing was left in the starting directory" [ -z "$(ls -A "$elsewhere")" ]
check "the installed files are unchanged" [ "$(find /usr/share/quarnvale /usr/lib/games/quarnvale | sort)" = "$before" ]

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
check "the player's own directory stays" [ -s "$home/.local/share/quarnvale/save.cfg" ]

if [ "$fails" -gt 0 ]; then exit 1; fi
echo "all package-test checks passed"
