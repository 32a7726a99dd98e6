#!/usr/bin/env bash
# `make package`: the Debian package built the Debian way. This tree's files
# (committed or not, but not those git ignores) are copied to
# OUT/quarnvale-VERSION/, where `dpkg-buildpackage -us -uc -b` builds
# OUT/quarnvale_VERSION_ARCH.deb from debian/ with only the Build-Depends.
# Usage: package.sh OUT          copy and build
#        package.sh --copy OUT   copy only; prints the source directory
set -euo pipefail
copy_only=""
[ "${1:-}" = --copy ] && { copy_only=1; shift; }
out=$(realpath -m "${1:?usage: package.sh [--copy] OUT}")
repo=$(cd "$(dirname "$0")/.." && pwd)
version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
src=$out/quarnvale-${version%-*}

rm -rf "$src" "$out"/quarnvale[_-]*
mkdir -p "$src"
(cd "$repo" && git ls-files -co --exclude-standard -z |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$src"
if [ -n "$copy_only" ]; then echo "$src"; exit 0; fi
# Every core, unless DEB_BUILD_OPTIONS says otherwise
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
(cd "$src" && dpkg-buildpackage -us -uc -b)
