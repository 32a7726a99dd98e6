#!/usr/bin/env bash
# Regenerates every file under res/ (and the desktop icons under packaging/,
# the Windows one in packaging/windows/, the map makers' page docs/maps.md
# with docs/maps/) from the generators in tools/.
#   usage: tools/genassets.sh <build-dir> [out-dir [packaging-dir [docs-dir]]]
# The build dir holds the generator programs (every tools/*.cpp is one, and
# tools/mapdocs/genmapdocs.cpp, run after them on the atlases they made);
# out-dir defaults to the repository's res/, packaging-dir to its packaging/,
# docs-dir to its docs/ (given an out-dir alone, neither the icons nor the
# page are written). The output is byte-identical from run to run.
set -euo pipefail
build=$(cd "${1:?usage: genassets.sh <build-dir> [out-dir]}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$(dirname "$here")/res}
pkg=${3:-}
docs=${4:-}
[ $# -lt 2 ] && pkg=$(dirname "$here")/packaging && docs=$(dirname "$here")/docs

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage"/{fonts,images,models,shaders,defaultplayer,windows}

for src in "$here"/*.cpp; do
    tool=$(basename "$src" .cpp)
    if [ ! -x "$build/$tool" ]; then
        echo "genassets: $build/$tool is missing; build the tools first (make assets)" >&2
        exit 1
    fi
    "$build/$tool" "$stage"
done
cp "$here"/shaders/*.vs "$here"/shaders/*.fs "$stage/shaders/"
mkdir -p "$stage/docs/maps"
"$build/genmapdocs" "$stage" "$here/mapdocs/maps.md.in" "$stage/docs"

# Replace the generated directories whole, so nothing stale survives.
mkdir -p "$out"
for d in fonts images models shaders defaultplayer; do
    rm -rf "${out:?}/$d"
    cp -r "$stage/$d" "$out/$d"
done
if [ -n "$pkg" ]; then
    mkdir -p "$pkg"
    rm -rf "${pkg:?}/icons"
    cp -r "$stage/icons" "$pkg/icons"
    mkdir -p "$pkg/windows"
    cp "$stage/windows/quarnvale.ico" "$pkg/windows/"
fi
if [ -n "$docs" ]; then
    mkdir -p "$docs"
    rm -rf "${docs:?}/maps"
    cp -r "$stage/docs/maps" "$stage/docs/maps.md" "$docs/"
fi
echo "genassets: wrote $(find "$stage" -type f | wc -l) files to $out${pkg:+, $pkg/icons, $pkg/windows}${docs:+, $docs/maps.md and $docs/maps}"
