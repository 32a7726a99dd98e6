#!/usr/bin/env bash
# Two Windows builds of the same sources give the same bytes: the game built
# a second time from scratch in another folder (compiled afresh, no compiler
# cache) is the first build's quarnvale.exe and debug file byte for byte,
# and the zips packed from the two, in different time zones and umasks, are
# the same bytes too, their entries dated SOURCE_DATE_EPOCH when it is set.
# The second build compiles the game alone (about a minute of CPU): path
# leaks, time stamps and the like enter at compile, link or packing time,
# so all three are done again.
# Usage: reproducible.sh REPO WINDOWS-BUILD-DIR SCRATCH-DIR
set -uo pipefail
repo=$1
win=$(realpath "$2")
again=$(realpath -m "$3")
source "$repo/tests/checks.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(cat "$repo/VERSION")
debug=quarnvale-$version-win64.debug
zip=quarnvale-$version-win64.zip

rm -rf "$again"
QUARNVALE_CCACHE=OFF bash "$repo/scripts/windows.sh" "$again" quarnvale >"$work/build.log" 2>&1 ||
  { echo "FAIL - the second build"; tail -20 "$work/build.log"; exit 1; }
check "quarnvale.exe is the same bytes from a second build elsewhere" cmp "$win/quarnvale.exe" "$again/quarnvale.exe"
check "and so is its debug file" cmp "$win/$debug" "$again/$debug"

mkdir -p "$work/one" "$work/two" "$work/dated"
bash "$repo/scripts/package-windows.sh" "$win" "$work/one" >/dev/null &&
  (umask 077 && TZ=Pacific/Kiritimati bash "$repo/scripts/package-windows.sh" "$again" "$work/two" >/dev/null) ||
  { echo "FAIL - packing"; exit 1; }
check "the zips of the two builds are the same bytes" cmp "$work/one/$zip" "$work/two/$zip"
check "the debug file is beside the zip" cmp "$win/$debug" "$work/one/$debug"

# 1700000000 is 2023-11-14 22:13:20 UTC
SOURCE_DATE_EPOCH=1700000000 bash "$repo/scripts/package-windows.sh" "$win" "$work/dated" >/dev/null ||
  { echo "FAIL - packing with SOURCE_DATE_EPOCH"; exit 1; }
dated_by_the_epoch() {
  local dates
  dates=$(zipinfo -T "$work/dated/$zip" | awk '$7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }' | sort -u)
  [ "$dates" = 20231114.221320 ] || { echo "  entry dates: $dates"; return 1; }
}
check "with SOURCE_DATE_EPOCH set, every entry is dated by it" dated_by_the_epoch

rm -rf "$again"
[ $fails -eq 0 ] && echo "all checks passed" || echo "$fails check(s) failed"
[ $fails -eq 0 ]
