#!/usr/bin/env bash
# Packs the built page for a game-hosting site: its four files at the top of
# the archive, index.html among them, with no folder around them.
# Usage: web-zip.sh <page-folder> <archive.zip>
set -euo pipefail
site=$(cd "${1:?usage: web-zip.sh <page-folder> <archive.zip>}" && pwd)
out=$(realpath -m "${2:?usage: web-zip.sh <page-folder> <archive.zip>}")
rm -f "$out"
cd "$site"
zip -q -X "$out" index.html quarnvale.js quarnvale.wasm quarnvale.data
echo "$out"
