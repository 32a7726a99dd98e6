#!/usr/bin/env bash
# Takes the pictures in docs/images from the game (tools/screenshots) under a
# virtual X display, from a scratch directory whose res/ is the repository's,
# so no save.cfg is touched.
#   usage: screenshots.sh <build-dir> [out-dir]    (out-dir: docs/images)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: screenshots.sh <build-dir> [out-dir]}" && pwd)"
out="${2:-$repo/docs/images}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
run="$(mktemp -d)"
trap 'rm -rf "$run"' EXIT
ln -s "$repo/res" "$run/res"
cd "$run"
export LIBGL_ALWAYS_SOFTWARE=1
shots="$build/tools/screenshots/screenshots"
# One game per time of day; under a display already there (the test
# suite's), no second one.
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24")
[ -n "${DISPLAY:-}" ] && xvfb=()
for game in afternoon evening seeds; do
  rm -f save.cfg tilemap.bmp  # each game starts as a first run
  "${xvfb[@]}" "$shots" "$out" "$game" >log.txt 2>&1 || { cat log.txt; exit 1; }
done
echo "screenshots: $("$shots" --list 2>/dev/null | tr '\n' ' ')in $out ($(du -ch "$out"/* | tail -1 | cut -f1) in all)"
