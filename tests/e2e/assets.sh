#!/usr/bin/env bash
# The committed res/, packaging/icons/, packaging/windows/quarnvale.ico,
# docs/maps.md and docs/maps/ are exactly what the generators make:
# regenerate into a temp dir and compare byte for byte, in both directions.
#   usage: bash assets.sh <path-to-quarnvale> <repo-dir>
set -euo pipefail
build=$(dirname "$1")
repo=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

bash "$repo/tools/genassets.sh" "$build" "$out/res" "$out/packaging" "$out/docs" >/dev/null

status=0
# compare_tree DIR: DIR (relative to the repository) against the fresh one.
compare_tree() {
    local dir=$1 f
    while IFS= read -r f; do
        if ! cmp -s "$out/$dir/$f" "$repo/$dir/$f"; then
            echo "FAIL: $dir/$f differs from a fresh generation (or is missing in $dir/)"
            status=1
        fi
    done < <(cd "$out/$dir" && find . -type f | sed 's|^\./||' | sort)
    while IFS= read -r f; do
        if [ ! -e "$out/$dir/$f" ]; then
            echo "FAIL: $dir/$f is not made by any generator"
            status=1
        fi
    done < <(cd "$repo/$dir" && find . -type f | sed 's|^\./||' | sort)
}
compare_tree res
compare_tree packaging/icons
if ! cmp -s "$out/packaging/windows/quarnvale.ico" "$repo/packaging/windows/quarnvale.ico"; then
    echo "FAIL: packaging/windows/quarnvale.ico differs from a fresh generation (or is missing)"
    status=1
fi
compare_tree docs/maps
if ! cmp -s "$out/docs/maps.md" "$repo/docs/maps.md"; then
    echo "FAIL: docs/maps.md differs from a fresh generation (edit tools/mapdocs/maps.md.in)"
    status=1
fi

count=$(cd "$out" && find . -type f | wc -l)
if [ "$count" -lt 28 ]; then
    echo "FAIL: only $count files generated"
    status=1
fi
[ $status -eq 0 ] && echo "PASS: $count generated files match res/, packaging/icons/, packaging/windows/, docs/maps.md and docs/maps/"
exit $status
