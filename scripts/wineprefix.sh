#!/usr/bin/env bash
# Makes a fresh Wine prefix (a Windows installation folder) at DIR, to be
# reused by every Windows program a test run starts: the first start in a new
# prefix builds it, which takes a while. Without DIR's parent, nothing.
# Usage: wineprefix.sh DIR
set -euo pipefail
dir=${1:?usage: wineprefix.sh DIR}
rm -rf "$dir"
mkdir -p "$dir"
export WINEPREFIX=$(cd "$dir" && pwd) WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: their installers would ask on screen and wait
export WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init
# The prefix is done when its wineserver has nothing left to do
wineserver --wait
