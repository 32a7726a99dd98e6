#!/usr/bin/env bash
# The same world picture from both builds: the Linux worldshot and the Windows
# one (under Wine, WINEPREFIX) draw frame FRAMES of the same start, with the
# same save.cfg, at the same window size; both draw with Mesa's llvmpipe, so
# the pictures must be identical, and so must the tilemap.bmp each leaves.
# Usage: bash world_picture.sh <worldshot> <worldshot.exe> <repo-dir> [FRAMES]
set -uo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
repo=$(realpath "$3")
frames=${4:-60}
bin=$linux
source "$repo/tests/e2e/common.bash" wine-picture

settings="gr.distance=1
gr.fov=80
gr.resolution=1
gr.internalres=true
gr.scale=1"
for side in linux windows; do
  mkdir "$side" && cp -r "$repo/res" "$side/res" && printf '%s\n' "$settings" > "$side/save.cfg"
done
(cd linux && "$linux" "$frames" > out.txt 2>&1)
check "the Linux build drew frame $frames" [ -s linux/screenshot000.png ]
(cd windows && bash "$repo/scripts/wine-run.sh" "$windows" "$frames" > out.txt 2>&1)
check "the Windows build drew frame $frames" [ -s windows/screenshot000.png ]

size() { identify -format %wx%h "$1" 2>/dev/null; }
check "both pictures are 380x240" [ "$(size linux/screenshot000.png) $(size windows/screenshot000.png)" = "380x240 380x240" ]
differ=$(compare -metric AE linux/screenshot000.png windows/screenshot000.png diff.png 2>&1)
check "the pictures are identical ($differ pixels differ)" [ "$differ" = 0 ]
check "tilemap.bmp is byte-identical" cmp -s linux/tilemap.bmp windows/tilemap.bmp

if [ "$fails" -gt 0 ]; then
  for side in linux windows; do echo "--- $side"; tail -n 15 "$side/out.txt"; done
  exit 1
fi
echo "the Windows build draws the Linux build's picture"
