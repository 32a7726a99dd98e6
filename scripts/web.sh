#!/usr/bin/env bash
# Builds the browser version: the top-level project configured with
# emscripten's toolchain (platform web). The page alone (index.html,
# quarnvale.js, quarnvale.wasm and quarnvale.data, the res/ folder preloaded)
# goes to OUT/site/, the folder to publish; the build tree to OUT/cmake/.
# Usage: web.sh [OUT]   (build/web by default)
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=$(realpath -m "${1:-build/web}")
source scripts/werror.bash

# emscripten's JavaScript optimizer needs acorn, which Debian's node-acorn
# puts in Debian's node module folder; a node from elsewhere does not look there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# emscripten locks (and may add to) its cache of system libraries; Debian's
# is writable by root only, so others work on a copy of it.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/quarnvale-emscripten"
  [ -d "$EM_CACHE" ] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi

# A tree configured otherwise (page folder, warnings as errors) is
# configured again; one of another source folder (the page had a project of
# its own in web/) is made afresh.
cache="$OUT/cmake/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$(pwd)" "$cache"; then
  rm -rf "$OUT/cmake"
fi
if ! grep -qx "WEB_OUTPUT:PATH=$OUT/site" "$cache" 2>/dev/null ||
   ! grep -qx "CMAKE_COMPILE_WARNING_AS_ERROR:BOOL=${WERROR_OPTION#*=}" "$cache" 2>/dev/null; then
  emcmake cmake -S . -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEB_OUTPUT="$OUT/site" \
    "$WERROR_OPTION" >/dev/null
fi
cmake --build "$OUT/cmake" -j2 --target quarnvale
