#!/usr/bin/env bash
# A minimal Debian 12 root to play the Linux tarball in: Debian's essential
# packages (a shell, coreutils, the C library) plus only libGL with Mesa's
# software driver, libX11 and Xvfb, made by mmdebstrap from the Debian
# archive. Nothing the game is built with (GLFW, tinyobjloader, the compilers)
# is in it. Made once and kept: a root whose package list matches is reused.
# Needs root (chroot). Prints the root's path.
# Usage: bareroot.sh [DIR]   (default ${XDG_CACHE_HOME:-~/.cache}/quarnvale/bareroot)
set -euo pipefail
root=$(realpath -m "${1:-${XDG_CACHE_HOME:-$HOME/.cache}/quarnvale/bareroot}")
suite=bookworm
packages=libgl1,libgl1-mesa-dri,libx11-6,xvfb
stamp="$suite $packages"

if [ "$(cat "$root/.quarnvale-bareroot" 2>/dev/null)" = "$stamp" ]; then
  echo "$root"; exit 0
fi
# A test that was killed may have left /proc mounted in an old root.
findmnt -rno TARGET | { grep "^$root/" || true; } | sort -r | xargs -r -n1 umount -l
rm -rf --one-file-system "$root"
mkdir -p "$(dirname "$root")"
# Debian's archive as this machine reaches it; Release files of a snapshot
# mirror may be past their Valid-Until date.
mmdebstrap --quiet --mode=root --variant=essential --include="$packages" \
  --aptopt='Acquire::Check-Valid-Until "false"' \
  --dpkgopt='path-exclude=/usr/share/doc/*' --dpkgopt='path-exclude=/usr/share/man/*' \
  --dpkgopt='path-exclude=/usr/share/locale/*' \
  "$suite" "$root" >&2
echo "$stamp" >"$root/.quarnvale-bareroot"
echo "$root"
