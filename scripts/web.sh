#!/usr/bin/env bash
# Builds the browser version: the page alone (index.html, quarnvale.js,
# quarnvale.wasm and quarnvale.data, the res/ folder preloaded) goes to
# build-web/site/, the folder to publish; the build tree to build-web/cmake/.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="$(pwd)/${1:-build-web}"

# emscripten's JavaScript optimizer needs acorn, which Debian's node-acorn
# puts in Debian's node module folder; a node from elsewhere does not look there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# emscripten locks (and may add to) its cache of system libraries; Debian's
# is writable by root only, so others work on a copy of it.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/quarnvale-emscripten"
  [ -d "$EM_CACHE" ] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi

# CI (CI=true) treats warnings as errors, as in the desktop build. A tree
# configured otherwise (page folder, warnings) is configured again.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cache="$OUT/cmake/CMakeCache.txt"
if ! grep -qx "WEB_OUTPUT:PATH=$OUT/site" "$cache" 2>/dev/null ||
   ! grep -qx "QUARNVALE_WERROR:BOOL=$werror" "$cache" 2>/dev/null; then
  emcmake cmake -S web -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWEB_OUTPUT="$OUT/site" \
    -DQUARNVALE_WERROR=$werror >/dev/null
fi
cmake --build "$OUT/cmake" -j2
