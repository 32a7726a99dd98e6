#!/usr/bin/env bash
# The pictures in docs/images: `make screenshots` (scripts/screenshots.sh)
# writes exactly the committed files, the same bytes on a second run, each a
# picture of the game's size; the README and docs/*.md show every one of
# them and point at no picture that is missing.
# Usage: bash docs_images.sh <build-dir> <repo-dir>
set -uo pipefail
build=$1
repo=$2
source "$repo/tests/checks.bash"
work=$(mktemp -d /tmp/quarnvale-docs-images-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/first" "$work/second"

names() { (cd "$1" && ls | sort); }
committed=$(names "$repo/docs/images")
# (From the repository, whose res/ the game's objects read as they are made.)
declared=$(cd "$repo" && "$build/tools/screenshots/screenshots" --list 2>/dev/null | sort)
check "the committed pictures are the ones the generator declares" [ "$committed" = "$declared" ]

bash "$repo/scripts/screenshots.sh" "$build" "$work/first" || echo "(first run failed)"
bash "$repo/scripts/screenshots.sh" "$build" "$work/second" || echo "(second run failed)"
check "make screenshots writes the committed file names" [ "$(names "$work/first")" = "$committed" ]
check "a second run writes the same bytes" diff -r "$work/first" "$work/second"

# Each picture is the game's frame: 360 x 240 (PNG: IHDR, GIF: screen descriptor).
size() {
  case $1 in
    *.png) od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}' ;;
    *.gif) od -An -tu1 -j6 -N4 "$1" | awk '{print $2*256+$1 "x" $4*256+$3}' ;;
  esac
}
for f in "$work"/first/*; do
  check "$(basename "$f") is 360x240" [ "$(size "$f")" = 360x240 ]
done
total=$(cat "$repo"/docs/images/* | wc -c)
check "the committed pictures stay small ($total bytes, at most 600 KB)" [ "$total" -le 614400 ]

docs=("$repo/README.md" "$repo"/docs/*.md)
for name in $committed; do
  check "$name is shown in the docs" grep -q "[(\"]\(docs/\)\?images/$name" "${docs[@]}"
done
# Links and <img> sources: (docs/images/x or (images/x, "docs/images/x or "images/x
for ref in $(grep -ho '[("]\(docs/\)\?images/[A-Za-z0-9._-]*' "${docs[@]}" | sed 's|^[("]\(docs/\)\?||' | sort -u); do
  check "$ref, shown in the docs, exists" [ -f "$repo/docs/$ref" ]
done

[ "$fails" -eq 0 ]
