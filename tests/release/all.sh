#!/usr/bin/env bash
# `make release-test`: every artifact in dist/ checked as its player meets it.
#   SHA256SUMS        every file listed and verified
#   reference         the Linux tarball's game played on this machine, recorded,
#                     and its first frames and last (the menu) replayed into
#                     pictures (reference.sh): what every download must draw
#   Linux tarball     its dependencies and symbol versions (tarball.sh), then
#                     played in a minimal Debian root (bareroot.sh)
#   source package    unpacked and built offline into the released .deb (source.sh)
#   .deb              installed with apt, played from its menu entry's command by
#                     a user made for it, removed (tests/system/apt.sh), purged
#   Windows zip       unpacked into a folder named with a space and a non-ASCII
#                     letter and played there under Wine (tests/windows/package.sh)
#   browser zip       unpacked, served by python3 -m http.server, played in
#                     Chromium (tests/web/browser.js)
# Each played download also replays the reference's recording and draws its
# frames as the reference did: pixel for pixel, and the browser, which has no
# replay, its first frame within the bounds its software GL needs.
# Root only (chroot, apt). Runs every check and fails if any failed.
# Usage: bash all.sh <dist-dir> <windows-build-dir>
set -uo pipefail
dist=$(realpath "$1")
winbuild=$(realpath "$2")
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/checks.bash"
source "$repo/scripts/xlib.sh"
work=$(mktemp -d /tmp/quarnvale-release-test-XXXXXX)
server=""
trap '[ -n "$server" ] && kill "$server"; x_stop_xvfb; rm -rf "$work"' EXIT

one() {  # one GLOB: the single file of dist/ matching it
  local found=("$dist"/$1)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] && echo "${found[0]}"
}
part() {  # part NAME COMMAND...: a whole check script, as one check here
  local name=$1
  shift
  echo "=== $name"
  check "$name" "$@"
}

listed_and_verified() {
  (cd "$dist" && sha256sum --quiet -c SHA256SUMS) || return 1
  local f
  for f in "$dist"/*; do
    [ "$(basename "$f")" = SHA256SUMS ] || grep -q "  $(basename "$f")\$" "$dist/SHA256SUMS" || { echo "  not listed: $f"; return 1; }
  done
}
part checksums listed_and_verified

tarball=$(one 'quarnvale-*-linux-x86_64.tar.gz')
part "Linux tarball" bash "$repo/tests/release/tarball.sh" "$tarball"
x_ensure_display || exit 1
part "the desktop game's reference pictures" bash "$repo/tests/release/reference.sh" "$tarball" "$work/reference"
export QUARNVALE_REFERENCE=$work/reference
part "Linux tarball in a bare root" bash "$repo/tests/release/bareroot.sh" "$tarball"
part "source package" bash "$repo/tests/release/source.sh" "$dist"
part ".deb with apt" bash -c 'cd "$1" && bash "$2/tests/system/apt.sh" "$3" "$2"' _ "$work" "$repo" "$(one 'quarnvale_*_amd64.deb')"
# apt.sh removed it; dpkg forgets it once purged (apt no longer knows a
# package installed from a file, so dpkg is asked)
purged() {
  dpkg --purge quarnvale >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; return 1; }
  local state
  state=$(dpkg-query -W -f='${db:Status-Status}' quarnvale 2>/dev/null)
  [ -z "$state" ] || [ "$state" = not-installed ]
}
part ".deb purged, dpkg keeps no trace" purged

export WINEPREFIX=$work/wineprefix
bash "$repo/scripts/wineprefix.sh" "$WINEPREFIX" >/dev/null 2>&1
part "Windows zip under Wine" bash "$repo/tests/windows/package.sh" "$repo" "$winbuild" "$(one 'quarnvale-*-win64.zip')"
WINEPREFIX=$WINEPREFIX wineserver --kill 2>/dev/null

# The browser zip as a player's site serves it: unpacked, any static server
mkdir "$work/site"
(cd "$work/site" && unzip -q "$(one 'quarnvale-*-web.zip')")
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" >"$work/http.log" 2>&1 &
server=$!
port=""
for i in $(seq 100); do
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/http.log" | head -n1)
  [ -n "$port" ] && break
  sleep 0.1
done
part "browser zip in Chromium" env QUARNVALE_WEB_URL="http://127.0.0.1:$port/" \
  node "$repo/tests/web/browser.js" "$work/site" first_frame first_world_frame walk menu_internal_res exit_page

[ "$fails" -eq 0 ] || { echo "$fails release check(s) failed"; exit 1; }
echo "all release checks passed"
