#!/usr/bin/env bash
# Cross-compiles the Windows build (64-bit, MinGW-w64, Release): the
# top-level project configured with cmake/mingw-w64-x86_64.cmake (platform
# win32), in a build tree, build/win/ by default: the game is build/win/quarnvale.exe.
# Usage: windows.sh [build-dir] [target...]   (targets default to the game)
# QUARNVALE_CCACHE=OFF configures a new tree to compile without ccache.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/win}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- quarnvale
source scripts/werror.bash
if [ ! -f "$out/build.ninja" ]; then
  cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQUARNVALE_BENCH=ON \
    "$WERROR_OPTION" -DQUARNVALE_CCACHE="${QUARNVALE_CCACHE:-ON}" >/dev/null
fi
cmake --build "$out" -j2 --target "$@"
