#!/usr/bin/env bash
# The committed res/ is exactly what the generators make: regenerate into a
# temp dir and compare byte for byte, in both directions.
#   usage: bash assets.sh <path-to-quarnvale> <repo-dir>
set -euo pipefail
build=$(dirname "$1")
repo=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

bash "$repo/tools/genassets.sh" "$build" "$out" >/dev/null

status=0
while IFS= read -r f; do
    if ! cmp -s "$out/$f" "$repo/res/$f"; then
        echo "FAIL: res/$f differs from a fresh generation (or is missing in res/)"
        status=1
    fi
done < <(cd "$out" && find . -type f | sed 's|^\./||' | sort)
while IFS= read -r f; do
    if [ ! -e "$out/$f" ]; then
        echo "FAIL: res/$f is not made by any generator"
        status=1
    fi
done < <(cd "$repo/res" && find . -type f | sed 's|^\./||' | sort)

count=$(cd "$out" && find . -type f | wc -l)
if [ "$count" -lt 20 ]; then
    echo "FAIL: only $count files generated"
    status=1
fi
[ $status -eq 0 ] && echo "PASS: $count generated files match res/"
exit $status
