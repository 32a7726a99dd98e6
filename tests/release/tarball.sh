#!/usr/bin/env bash
# The Linux tarball as a player on another distribution gets it: what the
# program and the library beside it need from the system (ldd, the dynamic
# section), the glibc symbol versions they import against the oldest glibc
# its README states, the licences it ships, and its line in SHA256SUMS.
# Usage: bash tarball.sh <quarnvale-VERSION-linux-x86_64.tar.gz | folder holding it>
set -uo pipefail
tarball=$(realpath "$1")
if [ -d "$tarball" ]; then
  found=("$tarball"/quarnvale-*-linux-x86_64.tar.gz)
  [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] || { echo "FAIL - not one Linux tarball in $1"; exit 1; }
  tarball=${found[0]}
fi
repo=$(cd "$(dirname "$0")/../.." && pwd)
source "$repo/tests/checks.bash"
work=$(mktemp -d /tmp/quarnvale-tarball-XXXXXX)
trap 'rm -rf "$work"' EXIT

tar -xzf "$tarball" -C "$work" || { echo "FAIL - $tarball does not unpack"; exit 1; }
name=$(basename "$tarball" .tar.gz)
dir=$work/$name
check "the archive holds one folder, $name" [ "$(ls "$work")" = "$name" ]
check "quarnvale is an executable x86-64 program" \
  sh -c "[ -x '$dir/quarnvale' ] && file -b '$dir/quarnvale' | grep -q 'ELF 64-bit.*x86-64'"

# What the system must provide: the C library, libGL and X11 (and on Debian
# the libraries libX11 itself needs); GLFW comes from the archive.
system_libs='linux-vdso.so.1 ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libdl.so.2 libpthread.so.0
  librt.so.1 libgcc_s.so.1 libGL.so.1 libGLX.so.0 libGLdispatch.so.0
  libX11.so.6 libxcb.so.1 libXau.so.6 libXdmcp.so.6 libbsd.so.0 libmd.so.0'
needed() { objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }' | sort | tr '\n' ' '; }
check "quarnvale asks for GLFW, libGL and the C library only ($(needed "$dir/quarnvale"))" \
  [ "$(needed "$dir/quarnvale")" = "ld-linux-x86-64.so.2 libGL.so.1 libc.so.6 libgcc_s.so.1 libglfw.so.3 libm.so.6 " ]
check "quarnvale finds its libraries in lib/ beside it (run path \$ORIGIN/lib)" \
  [ "$(objdump -p "$dir/quarnvale" | awk '$1 == "RUNPATH" || $1 == "RPATH" { print $2 }')" = '$ORIGIN/lib' ]
ldd "$dir/quarnvale" >"$work/ldd.txt" 2>&1
check "ldd resolves every library" sh -c "! grep -q 'not found' '$work/ldd.txt'"
check "GLFW is the archive's own lib/libglfw.so.3" grep -q "libglfw.so.3 => $dir/lib/libglfw.so.3 " "$work/ldd.txt"
outside=""
while read -r lib _; do
  [ "$lib" = libglfw.so.3 ] && continue
  [[ " $(echo $system_libs) " == *" $(basename "$lib") "* ]] || outside+=" $lib"
done <"$work/ldd.txt"
check "nothing else outside libc, libGL and X11${outside:+:$outside}" [ -z "$outside" ]

# No symbol from a glibc newer than the README promises
stated=$(sed -n 's/.*glibc \([0-9][0-9.]*\) or newer.*/\1/p' "$dir/README.txt")
check "the README states the oldest glibc ($stated)" [ -n "$stated" ]
for f in quarnvale lib/libglfw.so.3; do
  newest=$(objdump -T "$dir/$f" | grep -o 'GLIBC_[0-9][0-9.]*' | sed 's/GLIBC_//' | sort -uV | tail -1)
  check "$f imports glibc symbols up to $newest, not past $stated" \
    [ "$(printf '%s\n%s\n' "$newest" "${stated:-0}" | sort -V | tail -1)" = "${stated:-0}" ]
done

# The terms of everything in the archive
for lic in LICENSE.txt licences/glfw.txt licences/tinyobjloader.txt licences/stb.txt \
  licences/rapidjson.txt licences/gcc-runtime-libstdc++.txt; do
  check "$lic is there" [ -s "$dir/$lic" ]
done
check "the GLFW licence is GLFW's" grep -q "Upstream-Name: glfw" "$dir/licences/glfw.txt"
check "the C++ run time's licence carries the GCC run-time library exception" \
  grep -q "GCC RUNTIME LIBRARY EXCEPTION" "$dir/licences/gcc-runtime-libstdc++.txt"

# SHA256SUMS as the release writes it: it verifies, and a damaged copy does not.
mkdir "$work/dl"
cp "$tarball" "$work/dl/"
bash "$repo/scripts/checksums.sh" "$work/dl" >/dev/null
check "SHA256SUMS lists the tarball and verifies" \
  sh -c "cd '$work/dl' && grep -q ' $name.tar.gz\$' SHA256SUMS && sha256sum --quiet -c SHA256SUMS"
printf 'x' | dd of="$work/dl/$name.tar.gz" bs=1 seek=100 conv=notrunc status=none
check "a damaged tarball fails the check" sh -c "cd '$work/dl' && ! sha256sum --quiet -c SHA256SUMS >/dev/null 2>&1"

[ "$fails" -eq 0 ] || exit 1
echo "all tarball checks passed"
