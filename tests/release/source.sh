#!/usr/bin/env bash
# The released source as a packager meets it: the Debian source package
# unpacked from dist/ by dpkg-source (which checks the .dsc's checksums of the
# source tarball and debian.tar.xz), built by dpkg-buildpackage -b as an
# ordinary user with no network; the .deb it makes is the released one, byte
# for byte.
# Usage: bash source.sh <dist-dir>
set -uo pipefail
dist=$(realpath "$1")
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/checks.bash"
out=$(mktemp -d /tmp/quarnvale-source-XXXXXX)
trap 'rm -rf "$out"' EXIT
chmod 755 "$out"
source "$repo/tests/debsrc/builder.bash"
mkdir -p "$out/home"

dsc=$(ls "$dist"/quarnvale_*.dsc 2>/dev/null)
check "dist/ holds one Debian source package ($(basename "${dsc:-none}"))" [ "$(echo "$dsc" | wc -w)" = 1 ]
[ -n "$dsc" ] || exit 1
version=$(sed -n 's/^Version: //p' "$dsc")
arch=$(dpkg --print-architecture)
check "its upstream tarball is quarnvale_${version%-*}.orig.tar.gz" [ -s "$dist/quarnvale_${version%-*}.orig.tar.gz" ]
(cd "$out" && dpkg-source -x "$dsc" src) >"$out/unpack.log" 2>&1
check "dpkg-source unpacks it, the checksums matching" grep -q "extracting quarnvale in src" "$out/unpack.log"
[ -d "$out/src" ] || { cat "$out/unpack.log"; exit 1; }
[ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$out"
(cd "$out/src" && as_builder dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1
rc=$?
check "dpkg-buildpackage -b as $(as_builder id -un), offline, exits 0 (got $rc)" [ "$rc" = 0 ]
[ "$rc" = 0 ] || tail -n 40 "$out/build.log"
deb=quarnvale_${version}_$arch.deb
check "it builds the released $deb, byte for byte" cmp "$out/$deb" "$dist/$deb"

[ "$fails" -eq 0 ] || exit 1
echo "all source checks passed"
