#!/usr/bin/env bash
# The game's terms for the archives: the licence paragraph of the Debian
# copyright file, unfolded, under the version and the copyright line.
# Usage: licence-text.sh VERSION
set -euo pipefail
cd "$(dirname "$0")/.."
echo "quarnvale ${1:?usage: licence-text.sh VERSION}"
sed -n 's/^Copyright: /Copyright /p' debian/copyright | head -1
echo
awk 'BEGIN { RS = "" } /^License: Expat\n/' debian/copyright | tail -n +2 | sed 's/^ \.$//; s/^ //'
