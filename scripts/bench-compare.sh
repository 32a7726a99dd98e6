#!/usr/bin/env bash
# `make bench-compare REF=<commit>`: the benchmark of REF and of the working
# tree, built Release and run in alternate rounds (ABBA order, so a machine
# load that grows or fades over the run weighs on both alike), then one table
# with the median of each figure over the rounds and their ratio per row,
# and a plot of both sides' frame times (build-ref-results/frametimes.svg).
#
# REF is checked out in build-ref/ (a git worktree of its own) and measured
# with this tree's benchmark program when that builds against it, so both
# sides use the same yardstick; otherwise REF's own benchmark is used.
set -euo pipefail
ref=${1:?usage: bench-compare.sh <commit> [rounds] [bench args...]}
rounds=${2:-3}
shift 2 || shift $#
args=("$@")
[ ${#args[@]} -gt 0 ] || args=(--frames 300)
repo="$(cd "$(dirname "$0")/.." && pwd)"
refdir="$repo/build-ref"
out="$repo/build-ref-results"

sha=$(git -C "$repo" rev-parse --verify "$ref^{commit}")
if [ ! -e "$refdir/.git" ]; then
    git -C "$repo" worktree add --detach "$refdir" "$sha" >/dev/null
fi
git -C "$refdir" checkout -q --detach -f "$sha"
git -C "$refdir" clean -q -fd -e /build-release/
# The same yardstick on both sides
cp "$repo/bench/bench_game.cpp" "$repo/bench/CMakeLists.txt" "$refdir/bench/"
cp "$repo/scripts/bench.sh" "$refdir/scripts/bench.sh"

# configure DIR [CMAKE-ARGS...]
configure() {
    local dir=$1
    shift
    cmake -S "$dir" -B "$dir/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQUARNVALE_BENCH=ON -DQUARNVALE_TESTS=OFF "$@" >/dev/null
}
# HARDEN=1: this tree's side adds the hardening flags the Debian package is
# built with (debian/rules), to measure what they cost.
flags=(-DCMAKE_C_FLAGS= -DCMAKE_CXX_FLAGS= -DCMAKE_EXE_LINKER_FLAGS=)
if [ -n "${HARDEN:-}" ]; then
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    flags=(-DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
        -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)")
    echo "bench-compare: this tree hardened: ${flags[*]}" >&2
fi
configure "$repo" "${flags[@]}"
cmake --build "$repo/build-release" -j2 >/dev/null
configure "$refdir"
if ! cmake --build "$refdir/build-release" -j2 >/dev/null 2>"$refdir/build-release/bench-build.log"; then
    echo "bench-compare: this tree's benchmark does not build against $ref; using its own" >&2
    git -C "$refdir" checkout -q -f -- bench scripts/bench.sh
    cmake --build "$refdir/build-release" -j2 >/dev/null
fi

rm -rf "$out"
mkdir -p "$out"
run() {  # side round
    local dir=$repo
    [ "$1" = ref ] && dir=$refdir
    echo "bench-compare: round $2, $1" >&2
    BENCH_FRAMETIMES="$out/$1.$2.csv" bash "$dir/scripts/bench.sh" build-release "${args[@]}" 2>/dev/null |
        grep '^|' >"$out/$1.$2" || true
}
for ((i = 1; i <= rounds; i++)); do
    if ((i % 2)); then run ref "$i"; run new "$i"; else run new "$i"; run ref "$i"; fi
done
python3 "$repo/scripts/benchtable.py" "$out" "$rounds" "$(git -C "$repo" rev-parse --short "$sha")"
csvs() { local f=(); for ((i = 1; i <= rounds; i++)); do f+=("$out/$1.$i.csv"); done; (IFS=,; echo "${f[*]}"); }
# Debian's python, which has Debian's matplotlib
"${PLOT_PYTHON:-/usr/bin/python3}" "$repo/scripts/benchplot.py" "$out/frametimes.svg" \
    "$(git -C "$repo" rev-parse --short "$sha")=$(csvs ref)" "working tree=$(csvs new)"
