#!/usr/bin/env bash
# `make release`: every way to play, built afresh from the commit checked out
# (the tree must be clean), into dist/:
#   quarnvale_<v>.orig.tar.gz                 the source (git archive), named as Debian names upstream tarballs
#   quarnvale_<v>-<r>.dsc, .debian.tar.xz     the Debian source package
#   quarnvale_<v>-<r>_<arch>.deb (+ -dbgsym)  the Debian binary packages, built from that source
#   quarnvale-<v>-linux-x86_64.tar.gz         the Linux build for any distribution
#   quarnvale-<v>-win64.zip                   the Windows build
#   quarnvale-<v>-web.zip                     the browser build
#   quarnvale-<v>-release-notes.txt           the changelog's newest entry
#   SHA256SUMS                                the checksums of all of them
# Every date is the commit's (SOURCE_DATE_EPOCH), the Debian packages' the
# changelog's, so two runs give the same bytes.
# Build trees: build-dist/ (made afresh each run).
# Usage: release.sh [DIST]   (dist by default)
set -euo pipefail
cd "$(dirname "$0")/.."
dist=$(realpath -m "${1:-dist}")
work=$PWD/build-dist

if [ -n "$(git status --porcelain --untracked-files=normal)" ]; then
  echo "release: the tree has changes; a release is made from a commit:" >&2
  git status --short >&2
  exit 1
fi
version=$(cat VERSION)
debversion=$(dpkg-parsechangelog -S Version)
if [ "${debversion%-*}" != "$version" ]; then
  echo "release: the game is $version but debian/changelog ends at $debversion" >&2
  exit 1
fi
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
step() { echo "release: $*"; }

rm -rf "$dist" "$work"
mkdir -p "$dist" "$work"

step "source tarball"
orig=quarnvale_$version.orig.tar.gz
git archive --format=tar --prefix="quarnvale-$version/" HEAD | gzip -9n >"$dist/$orig"

step "Debian source and binary packages (dpkg-buildpackage in build-dist/deb)"
mkdir -p "$work/deb"
cp "$dist/$orig" "$work/deb/"
tar -xzf "$work/deb/$orig" -C "$work/deb"
# Dated by the changelog, as dpkg-buildpackage dates a packager's build of
# the same source: not by the commit. And built as the source package alone
# builds: git must not find this checkout above it, or the program would name
# its commit where a packager's build names none.
(cd "$work/deb/quarnvale-$version" && env -u SOURCE_DATE_EPOCH GIT_CEILING_DIRECTORIES="$work/deb" \
  DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)} dpkg-buildpackage -us -uc) >"$work/deb.log" 2>&1 ||
  { tail -n 40 "$work/deb.log"; exit 1; }
# Not the .buildinfo and .changes: they record when and where this build ran.
cp "$work/deb/quarnvale_$debversion.dsc" "$work/deb/quarnvale_$debversion.debian.tar.xz" "$work"/deb/*.deb "$dist/"

step "Linux tarball (build-dist/linux)"
bash scripts/linux-tarball.sh "$work/linux" "$dist" >"$work/linux.log" 2>&1 || { tail -n 40 "$work/linux.log"; exit 1; }

step "Windows zip (build-dist/win)"
bash scripts/package-windows.sh "$work/win" "$dist" >"$work/win.log" 2>&1 || { tail -n 40 "$work/win.log"; exit 1; }

step "browser zip (build-dist/web)"
{ bash scripts/web.sh build-dist/web && bash scripts/web-zip.sh "$work/web/site" "$dist/quarnvale-$version-web.zip"; } \
  >"$work/web.log" 2>&1 || { tail -n 40 "$work/web.log"; exit 1; }

step "release notes and checksums"
bash scripts/release-notes.sh "$version" >"$dist/quarnvale-$version-release-notes.txt"
bash scripts/checksums.sh "$dist"
