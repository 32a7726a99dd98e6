#!/usr/bin/env bash
# The release notes: the newest debian/changelog entry's changes and date,
# and what each download is for.
# Usage: release-notes.sh VERSION
set -euo pipefail
cd "$(dirname "$0")/.."
version=${1:?usage: release-notes.sh VERSION}
debversion=$(dpkg-parsechangelog -S Version)
day=$(date -u -d "@$(dpkg-parsechangelog -S Timestamp)" +%F)
arch=$(dpkg --print-architecture)
glibc=$(cat packaging/linux/oldest-glibc)
echo "quarnvale $version ($day)"
echo
echo "Changes:"
echo
# The entry's lines after its header and the blank line below it
dpkg-parsechangelog -S Changes | sed '1,3d; s/^ \.$//; s/^  //'
cat <<NOTES

Downloads (check them with: sha256sum -c SHA256SUMS)

- quarnvale-$version-linux-x86_64.tar.gz: any x86-64 Linux with glibc $glibc or
  newer, libGL and X11; unpack it and run ./quarnvale in its folder.
- quarnvale_${debversion}_$arch.deb: Debian 12 and systems derived from it;
  sudo apt install ./quarnvale_${debversion}_$arch.deb, then Games in the menu.
- quarnvale-$version-win64.zip: Windows 10 or later; unpack it, double-click
  quarnvale.exe.
- quarnvale-$version-win64.debug and quarnvale-dbgsym_${debversion}_$arch.deb: the
  debugging information of the Windows and Debian programs, for reading a
  crash report; not needed to play.
- quarnvale-$version-web.zip: the browser version (WebGL 2) for a web site or
  a game-hosting site; index.html is at its top.
- quarnvale_$version.orig.tar.gz: the source. With quarnvale_$debversion.dsc
  and quarnvale_$debversion.debian.tar.xz it is the Debian source package
  (dpkg-source -x quarnvale_$debversion.dsc).
NOTES
