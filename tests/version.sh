#!/usr/bin/env bash
# The version is written once, in VERSION: what the build made from it (the
# launcher's --version, configured by CMake) and what is written by hand
# elsewhere (debian/changelog's newest entry, the README's and docs' file
# names and mentions) must say the same. The game's own VERSION is checked by
# test_render (version.is_the_version_files).
# Usage: version.sh REPO BUILD-DIR
set -uo pipefail
repo=$1
build=$2
source "$repo/tests/checks.bash"

version=$(cat "$repo/VERSION")
check "VERSION holds one line, <major>.<minor>[letter] (\"$version\")" \
  bash -c '[ "$(wc -l <"$1")" = 1 ] && grep -qxE "[0-9]+\.[0-9]+[a-z]?" "$1"' _ "$repo/VERSION"

newest=$(sed -n '1s/^quarnvale (\(.*\)-[^-]*).*/\1/p' "$repo/debian/changelog")
check "debian/changelog's newest entry is $version (got \"$newest\")" [ "$newest" = "$version" ]

said=$(sh "$build/packaging/quarnvale" --version 2>&1)
check "the launcher CMake made says \"quarnvale $version\" (got \"$said\")" [ "$said" = "quarnvale $version" ]

# Every "quarnvale-<v>", "quarnvale_<v>" and "version <v>" in the docs
stale=$(cd "$repo" && grep -noE "(quarnvale[-_]|version )[0-9]+\.[0-9]+[a-z]?\b" \
  README.md docs/*.md packaging/windows/README.txt | grep -vE "[-_ ]$version$")
check "README.md and docs/ name no other version${stale:+ than $version:
$stale}" [ -z "$stale" ]

[ $fails -eq 0 ] && echo "all checks passed" || echo "$fails check(s) failed"
[ $fails -eq 0 ]
