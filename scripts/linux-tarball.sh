#!/usr/bin/env bash
# The archive a Linux player on any distribution unpacks and runs:
# quarnvale-<version>-linux-x86_64.tar.gz holding quarnvale (the C++ run time
# and tinyobjloader linked in), lib/libglfw.so.3 (found through the run path
# $ORIGIN/lib), res/, README.txt, LICENSE.txt and licences/.
# The same commit gives the same bytes: every entry is dated by the commit.
# Usage: linux-tarball.sh [build-dir] [archive-dir]   (build/linux and . by default)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/linux}")
dest=${2:-.}
# The oldest glibc the archive runs on (its README says so; tests/release/tarball.sh checks it)
GLIBC_OLDEST=$(cat packaging/linux/oldest-glibc)
source scripts/werror.bash

if [ ! -f "$out/build.ninja" ]; then
  # Build paths stay out of the program, so that any checkout gives its bytes.
  cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNVALE_PORTABLE=ON \
    -DQUARNVALE_TESTS=OFF "$WERROR_OPTION" \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$PWD=." -DCMAKE_C_FLAGS="-ffile-prefix-map=$PWD=." >/dev/null
fi
cmake --build "$out" -j2 --target quarnvale

version=$(cat VERSION)
name=quarnvale-$version-linux-x86_64
stage=$out/tarball/$name
rm -rf "$out/tarball"
mkdir -p "$stage/lib" "$stage/licences"
strip -o "$stage/quarnvale" "$out/quarnvale"
# GLFW under its soname, the name the program asks the loader for
glfw=$(readlink -f /usr/lib/x86_64-linux-gnu/libglfw.so.3)
cp "$glfw" "$stage/lib/libglfw.so.3"
# The assets as committed: not a save.cfg or tilemap.bmp a local run left there
assets() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then git ls-files -z res
  else find res -type f ! -name save.cfg ! -name tilemap.bmp -print0; fi
}
assets | xargs -0 cp --parents -t "$stage"

sed "s/@VERSION@/$version/g; s/@GLIBC@/$GLIBC_OLDEST/g" packaging/linux/README.txt >"$stage/README.txt"
bash scripts/licence-text.sh "$version" >"$stage/LICENSE.txt"
for lib in glfw:libglfw3 tinyobjloader:libtinyobjloader-dev stb:libstb-dev \
  rapidjson:rapidjson-dev gcc-runtime-libstdc++:gcc-12-base; do
  cp "/usr/share/doc/${lib#*:}/copyright" "$stage/licences/${lib%%:*}.txt"
done

# Same bytes from the same commit: entries sorted, dated by the commit, owned
# by root, with modes that do not depend on the umask; gzip without a name or date
when=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
chmod -R u=rwX,go=rX "$stage"
tar -C "$out/tarball" --sort=name --owner=0 --group=0 --numeric-owner --format=gnu \
  --mtime="@$when" -cf - "$name" | gzip -9n >"$out/$name.tar.gz"
[ "$out/$name.tar.gz" -ef "$dest/$name.tar.gz" ] || cp "$out/$name.tar.gz" "$dest/"
echo "$dest/$name.tar.gz: $(stat -c %s "$out/$name.tar.gz") bytes"
