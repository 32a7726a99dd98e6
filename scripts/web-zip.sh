#!/usr/bin/env bash
# Packs the built page for a game-hosting site: its four files at the top of
# the archive, index.html among them, with no folder around them. Every entry
# is dated by SOURCE_DATE_EPOCH (the commit's time by default), so the same
# page gives the same bytes.
# Usage: web-zip.sh <page-folder> <archive.zip>
set -euo pipefail
site=$(cd "${1:?usage: web-zip.sh <page-folder> <archive.zip>}" && pwd)
out=$(realpath -m "${2:?usage: web-zip.sh <page-folder> <archive.zip>}")
when=${SOURCE_DATE_EPOCH:-$(git -C "$(dirname "$0")" log -1 --format=%ct)}
files=(index.html quarnvale.js quarnvale.wasm quarnvale.data)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "${files[@]/#/$site/}" "$stage/"
touch -d "@$when" "${files[@]/#/$stage/}"
rm -f "$out"
cd "$stage"
# zip keeps local times: UTC makes them the same everywhere
TZ=UTC zip -q -X "$out" "${files[@]}"
echo "$out"
