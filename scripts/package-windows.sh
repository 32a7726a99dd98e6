#!/usr/bin/env bash
# The zip a Windows player unpacks and double-clicks, from the Windows build:
# ./quarnvale-<version>-win64.zip holding quarnvale.exe, res/, README.txt,
# LICENSE.txt (the game's terms) and licences/ (those of the libraries and
# runtimes built into the exe, from their Debian packages), and beside it
# ./quarnvale-<version>-win64.debug, the exe's debug information.
# Usage: package-windows.sh [build-dir] [zip-dir]   (build/win and . by default)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/win}
dest=${2:-.}
bash scripts/windows.sh "$out" quarnvale

version=$(cat VERSION)
name=quarnvale-$version-win64
stage=$out/zip
rm -rf "$stage"
mkdir -p "$stage/licences"
cp "$out/quarnvale.exe" "$stage/"
# The assets as committed: not a save.cfg or tilemap.bmp a local run left there
assets() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then git ls-files -z res
  else find res -type f ! -name save.cfg ! -name tilemap.bmp -print0; fi
}
assets | xargs -0 cp --parents -t "$stage"

# Text files with Windows line ends, for every editor there
crlf() { sed 's/\r*$/\r/'; }
sed "s/@VERSION@/$version/" packaging/windows/README.txt | crlf >"$stage/README.txt"
# The game's terms: the licence paragraph of the Debian copyright file, unfolded
bash scripts/licence-text.sh "$version" | crlf >"$stage/LICENSE.txt"
for lib in rapidjson:rapidjson-dev stb:libstb-dev tinyobjloader:libtinyobjloader-dev \
  mingw-w64-runtime-and-winpthreads:mingw-w64-x86-64-dev gcc-runtime-libstdc++-libgcc:gcc-mingw-w64-base; do
  crlf <"/usr/share/doc/${lib#*:}/copyright" >"$stage/licences/${lib%%:*}.txt"
done

# Same bytes from the same sources, whoever packs them where and when: every
# entry dated SOURCE_DATE_EPOCH (by default the commit's time, outside git the
# newest changelog entry's), in UTC, with the same permissions, in the same
# order, and no owner or other times (zip -X).
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null ||
  date -d "$(sed -n 's/^ -- .*>  //p' debian/changelog | head -1)" +%s)}
(cd "$stage" && find . -type f -printf '%P\n' | LC_ALL=C sort >../zip.list &&
  xargs -d '\n' chmod 644 <../zip.list && xargs -d '\n' touch -d "@$epoch" <../zip.list &&
  rm -f "../$name.zip" && TZ=UTC zip -q -X -D "../$name.zip" -@ <../zip.list)
cp "$out/$name.zip" "$dest/"
# The exe's debug information, for reading its crash reports, beside the zip
debug=quarnvale-$version-win64.debug
cp "$out/$debug" "$dest/"
echo "$dest/$name.zip: $(stat -c %s "$out/$name.zip") bytes"
echo "$dest/$debug: $(stat -c %s "$out/$debug") bytes"
