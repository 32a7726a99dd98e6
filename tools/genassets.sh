#!/usr/bin/env bash
# Regenerates every file under res/ from the generators in tools/.
#   usage: tools/genassets.sh <build-dir> [out-dir]
# The build dir holds the generator programs (every tools/*.cpp is one);
# out-dir defaults to the repository's res/. The output is byte-identical
# from run to run.
set -euo pipefail
build=$(cd "${1:?usage: genassets.sh <build-dir> [out-dir]}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
out=${2:-$(dirname "$here")/res}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage"/{fonts,images,models,shaders,defaultplayer}

for src in "$here"/*.cpp; do
    tool=$(basename "$src" .cpp)
    if [ ! -x "$build/$tool" ]; then
        echo "genassets: $build/$tool is missing; build the tools first (make assets)" >&2
        exit 1
    fi
    "$build/$tool" "$stage"
done
cp "$here"/shaders/*.vs "$here"/shaders/*.fs "$stage/shaders/"

# Replace the generated directories whole, so nothing stale survives.
mkdir -p "$out"
for d in fonts images models shaders defaultplayer; do
    rm -rf "${out:?}/$d"
    cp -r "$stage/$d" "$out/$d"
done
echo "genassets: wrote $(find "$stage" -type f | wc -l) files to $out"
