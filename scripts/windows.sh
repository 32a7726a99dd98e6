#!/usr/bin/env bash
# Cross-compiles the Windows build (64-bit, MinGW-w64, Release) into a build
# tree, build-win/ by default: the game is build-win/quarnvale.exe.
# Usage: windows.sh [build-dir] [target...]   (targets default to the game)
# QUARNVALE_CCACHE=OFF configures a new tree to compile without ccache.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-win}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- quarnvale
if [ ! -f "$out/build.ninja" ]; then
  cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DQUARNVALE_BENCH=ON \
    -DQUARNVALE_WERROR="${QUARNVALE_WERROR:-OFF}" -DQUARNVALE_CCACHE="${QUARNVALE_CCACHE:-ON}" >/dev/null
fi
cmake --build "$out" -j2 --target "$@"
