#!/usr/bin/env bash
# Writes DIR/SHA256SUMS for every other file in DIR, sorted by name, in the
# format `sha256sum -c SHA256SUMS` checks.
# Usage: checksums.sh DIR
set -euo pipefail
cd "${1:?usage: checksums.sh DIR}"
find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%P\0' | LC_ALL=C sort -z |
  xargs -0 -r sha256sum >SHA256SUMS
cat SHA256SUMS
