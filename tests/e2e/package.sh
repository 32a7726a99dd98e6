#!/usr/bin/env bash
# The Debian package, built by CPack from the build tree into a scratch dir
# (what `make package` does): its control fields and file list (dpkg-deb), and
# lintian: no errors, and every warning it gives is one docs/install.md explains.
# Nothing is installed.
# Usage: bash package.sh <path-to-quarnvale> <repo-dir>
set -uo pipefail
build=$(dirname "$(realpath "$1")")
repo=$(realpath "$2")
out=$(mktemp -d /tmp/quarnvale-package-XXXXXX)
trap 'rm -rf "$out"' EXIT
cd "$out" || exit 1

fails=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@"; then echo "ok   - $what"; else echo "FAIL - $what"; fails=$((fails + 1)); fi
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$out" >cpack.log 2>&1; then
  echo "FAIL - cpack"; cat cpack.log; exit 1
fi
deb=$out/quarnvale_0.03g-1_$(dpkg --print-architecture).deb
check "cpack made $(basename "$deb")" [ -s "$deb" ]
[ -s "$deb" ] || { ls -l "$out"; cat cpack.log; exit 1; }

# --- control fields ---
field() { dpkg-deb -f "$deb" "$1"; }
check "Package: quarnvale" [ "$(field Package)" = quarnvale ]
check "Version: 0.03g-1" [ "$(field Version)" = 0.03g-1 ]
check "Architecture: $(dpkg --print-architecture)" [ "$(field Architecture)" = "$(dpkg --print-architecture)" ]
check "Section: games" [ "$(field Section)" = games ]
check "Priority: optional" [ "$(field Priority)" = optional ]
check "Maintainer: a name and an address" grep -qE '^[^<]+ <[^>]+@[^>]+>$' <(field Maintainer)
depends=$(field Depends)
echo "     Depends: $depends"
# shlibdeps: the libraries the program links, with versions from their symbols
# depends_on NAME [versioned]: NAME is one of the dependencies (with a version).
depends_on() {
  awk -v name="$1" -v versioned="${2:-}" -F', ' '
    {for (i = 1; i <= NF; i++) if ((versioned == "" && $i == name) || index($i, name " (>= ") == 1) found = 1}
    END {exit !found}' <<<"$depends"
}
for lib in libc6 libstdc++6 libglfw3; do
  check "Depends names $lib with a version" depends_on "$lib" versioned
done
# OpenGL through libopengl0 (libglfw3 brings GLX and the Mesa drivers)
check "Depends names libopengl0" depends_on libopengl0
check "a description with a long part" [ "$(field Description | wc -l)" -ge 4 ]

# --- the file list ---
dpkg-deb -c "$deb" | awk '{print $1, $2, $6}' | sed 's| \./| /|' | sort -k3 > list.txt
paths() { awk '{print $3}' list.txt; }
has() { grep -qxF "$1" <(paths); }
check "everything is owned by root" [ -z "$(awk '$2 != "root/root"' list.txt)" ]
check "everything is below /usr" [ -z "$(paths | grep -v '^/usr/')" ]
check "/usr/games/quarnvale is executable" grep -qE '^-rwxr-xr-x root/root /usr/games/quarnvale$' list.txt
check "/usr/lib/games/quarnvale/quarnvale is executable" \
  grep -qE '^-rwxr-xr-x root/root /usr/lib/games/quarnvale/quarnvale$' list.txt
missing=""
while IFS= read -r f; do
  has "/usr/share/quarnvale/res/$f" || missing+=" $f"
done < <(cd "$repo" && git ls-files res | sed 's|^res/||')
check "every asset under /usr/share/quarnvale/res${missing:+ (missing:$missing)}" [ -z "$missing" ]
extra=$(paths | grep '^/usr/share/quarnvale/res/.' | grep -v '/$' | sed 's|^/usr/share/quarnvale/||' |
  while IFS= read -r f; do [ -n "$(cd "$repo" && git ls-files "$f")" ] || echo "$f"; done)
check "nothing else there${extra:+ ($extra)}" [ -z "$extra" ]
for f in /usr/share/applications/quarnvale.desktop /usr/share/man/man6/quarnvale.6.gz \
         /usr/share/doc/quarnvale/copyright /usr/share/doc/quarnvale/changelog.Debian.gz \
         /usr/share/doc/quarnvale/README.md; do
  check "$f" has "$f"
done
for n in 16 22 24 32 48 64 128 256; do
  check "icon ${n}x$n" has "/usr/share/icons/hicolor/${n}x$n/apps/quarnvale.png"
done
dpkg-deb -x "$deb" root
check "the program is stripped" [ -z "$(readelf -S root/usr/lib/games/quarnvale/quarnvale | grep -E '\.debug_|\.symtab')" ]
check "the launcher finds the program" [ -x "root/usr/games/$(sed -n 's|^bin=\$here/||p' root/usr/games/quarnvale)" ]

# --- lintian ---
lintian --tag-display-limit 0 "$deb" >lintian.txt 2>&1
lrc=$?
echo "     lintian: $(grep -c '' lintian.txt) lines"
sed 's/^/     /' lintian.txt
# 0: no errors, 2: errors found (counted below), anything else: lintian broke
check "lintian ran (exit code $lrc)" grep -qx '[02]' <<<"$lrc"
check "lintian: no errors" [ -z "$(grep '^E:' lintian.txt)" ]
unexplained=""
for tag in $(sed -n 's/^W: [^ ]* \([a-z0-9-]*\).*/\1/p' lintian.txt | sort -u); do
  grep -q -- "\`$tag\`" "$repo/docs/install.md" || unexplained+=" $tag"
done
check "every lintian warning is explained in docs/install.md${unexplained:+ (not:$unexplained)}" [ -z "$unexplained" ]

if [ "$fails" -gt 0 ]; then
  echo "--- cpack output"; cat cpack.log
  exit 1
fi
echo "all package checks passed"
