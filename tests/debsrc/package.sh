#!/usr/bin/env bash
# The Debian package as a packager builds it: this tree copied as by
# `make package`, built twice by `dpkg-buildpackage -us -uc -b` as an ordinary
# user (as root: the nobody account) in a network namespace with no network,
# in two different directories. The two builds must give the same bytes; the
# first is checked: control fields, file list, hardening, lintian
# (--pedantic, errors and warnings only where debian/ overrides them with a
# reason) and the AppStream entry (appstreamcli validate --pedantic).
# Nothing is installed.
# Usage: bash package.sh <repo-dir>
set -uo pipefail
repo=$(realpath "$1")
out=$(mktemp -d /tmp/quarnvale-debsrc-XXXXXX)
trap 'rm -rf "$out"' EXIT
chmod 755 "$out"
cd "$out" || exit 1

source "$repo/tests/checks.bash"

source "$repo/tests/debsrc/builder.bash"
mkdir -p home
[ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$out" home

arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
for side in a b; do
  src=$(bash "$repo/scripts/package.sh" --copy "$out/$side") || { echo "FAIL - copying the tree"; exit 1; }
  [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$out/$side"
  start=$(date +%s)
  (cd "$src" && as_builder sh -c 'cat /proc/net/dev >../netdev.txt; exec dpkg-buildpackage -us -uc -b') >"$side.log" 2>&1
  rc=$?
  echo "     build $side: $(($(date +%s) - start)) s"
  check "build $side: dpkg-buildpackage as $(as_builder id -un) exits 0 (got $rc)" [ "$rc" = 0 ]
  [ "$rc" = 0 ] || { tail -n 40 "$side.log"; exit 1; }
  check "build $side: no network but loopback" \
    [ "$(tail -n +3 "$out/$side/netdev.txt" | sed 's/^ *\([^ :]*\):.*/\1/' | tr '\n' ' ')" = "lo " ]
done
deb=$out/a/quarnvale_${version}_$arch.deb
for f in quarnvale_${version}_$arch.deb quarnvale-dbgsym_${version}_$arch.deb; do
  check "both builds made $f" [ -s "$out/a/$f" ] && [ -s "$out/b/$f" ]
  check "$f is the same byte for byte" cmp "$out/a/$f" "$out/b/$f"
done

# --- control fields ---
field() { dpkg-deb -f "$deb" "$1"; }
check "Package: quarnvale" [ "$(field Package)" = quarnvale ]
check "Version: $version, from debian/changelog" [ "$(field Version)" = "$version" ]
check "Architecture: $arch" [ "$(field Architecture)" = "$arch" ]
check "Section: games" [ "$(field Section)" = games ]
check "Priority: optional" [ "$(field Priority)" = optional ]
check "Maintainer: a name and an address" grep -qE '^[^<]+ <[^>]+@[^>]+>$' <(field Maintainer)
depends=$(field Depends)
echo "     Depends: $depends"
# depends_on NAME: NAME is one of the dependencies, with a version.
depends_on() {
  awk -v name="$1" -F', ' '{for (i = 1; i <= NF; i++) if (index($i, name " (>= ") == 1) found = 1}
    END {exit !found}' <<<"$depends"
}
for lib in libc6 libstdc++6 libglfw3; do
  check "Depends names $lib with a version" depends_on "$lib"
done
check "Depends names libopengl0" grep -qE "(^|, )libopengl0( |,|$)" <<<"$depends"
check "a description with a long part" [ "$(field Description | wc -l)" -ge 4 ]

# --- the file list, every date the changelog's ---
dpkg-deb -c "$deb" | awk '{print $1, $2, $4, $6}' | sed 's| \./| /|' | sort -k4 > list.txt
paths() { awk '{print $4}' list.txt; }
has() { grep -qxF "$1" <(paths); }
changelog_day=$(date -u -d "@$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Timestamp)" +%F)
check "every file dated $changelog_day, the changelog's date" [ -z "$(awk -v d="$changelog_day" '$3 != d' list.txt)" ]
check "everything is owned by root" [ -z "$(awk '$2 != "root/root"' list.txt)" ]
check "everything is below /usr" [ -z "$(paths | grep -vx / | grep -v '^/usr/')" ]
check "/usr/games/quarnvale is executable" grep -qE '^-rwxr-xr-x root/root [^ ]+ /usr/games/quarnvale$' list.txt
check "/usr/lib/games/quarnvale/quarnvale is executable" \
  grep -qE '^-rwxr-xr-x root/root [^ ]+ /usr/lib/games/quarnvale/quarnvale$' list.txt
missing=""
while IFS= read -r f; do
  has "/usr/share/quarnvale/res/$f" || missing+=" $f"
done < <(cd "$repo" && git ls-files res | sed 's|^res/||')
check "every asset under /usr/share/quarnvale/res${missing:+ (missing:$missing)}" [ -z "$missing" ]
extra=$(paths | grep '^/usr/share/quarnvale/res/.' | grep -v '/$' | sed 's|^/usr/share/quarnvale/||' |
  while IFS= read -r f; do [ -n "$(cd "$repo" && git ls-files "$f")" ] || echo "$f"; done)
check "nothing else there${extra:+ ($extra)}" [ -z "$extra" ]
metainfo=/usr/share/metainfo/$(sed -n 's|^Homepage: https\?://\([^/:]*\).*|\1|p' "$repo/debian/control" |
  awk -F. '{for (i = NF; i > 1; i--) printf "%s.", $i; print $1}').metainfo.xml
for f in /usr/share/applications/quarnvale.desktop /usr/share/man/man6/quarnvale.6.gz \
         /usr/share/doc/quarnvale/copyright /usr/share/doc/quarnvale/changelog.Debian.gz \
         /usr/share/doc/quarnvale/README.md.gz "$metainfo"; do
  check "$f" has "$f"
done
for n in 16 22 24 32 48 64 128 256; do
  check "icon ${n}x$n" has "/usr/share/icons/hicolor/${n}x$n/apps/quarnvale.png"
done

# --- the program: stripped and hardened ---
dpkg-deb -x "$deb" root
prog=root/usr/lib/games/quarnvale/quarnvale
sections=$(readelf -SW "$prog")
check "the program is stripped" [ -z "$(grep -E '\.debug_|\.symtab' <<<"$sections")" ]
check "the program has no .comment section" [ -z "$(grep -F ' .comment' <<<"$sections")" ]
check "relocations read-only after start (RELRO)" grep -q GNU_RELRO <(readelf -lW "$prog")
check "symbols bound at start (-z now)" grep -qE 'BIND_NOW|FLAGS.*\bNOW\b' <(readelf -dW "$prog")
check "a position-independent executable" grep -q 'DYN (Position-Independent Executable' <(readelf -hW "$prog")
check "the stack protector is in" grep -q '__stack_chk_fail' <(readelf --dyn-syms -W "$prog")
check "fortified functions are in (_FORTIFY_SOURCE)" grep -qE '__[a-z]+_chk@' <(readelf --dyn-syms -W "$prog")
check "the launcher finds the program" [ -x "root/usr/games/$(sed -n 's|^bin=\$here/||p' root/usr/games/quarnvale)" ]

# --- lintian and appstream, as the builder ---
as_builder lintian --pedantic -E -I --tag-display-limit 0 "$out/a/quarnvale_${version}_$arch.changes" >lintian.txt 2>&1
lrc=$?
echo "     lintian: $(grep -c '' lintian.txt) lines"
sed 's/^/     /' lintian.txt
check "lintian ran (exit code $lrc)" grep -qx '[02]' <<<"$lrc"
check "lintian: no error or warning" [ -z "$(grep -E '^[EW]:' lintian.txt)" ]
check "lintian: no override without a reason" \
  awk '/^#/ {why = 1; next} /^[^ ]/ {if (!why) exit 1; why = 0}' "root/usr/share/lintian/overrides/quarnvale"
as_builder appstreamcli validate --pedantic --no-net --no-color "root$metainfo" >appstream.txt 2>&1
arc=$?
sed 's/^/     /' appstream.txt
check "appstreamcli validate --pedantic passes (exit code $arc)" [ "$arc" = 0 ]
check "appstreamcli: not even a pedantic note" [ -z "$(grep -E '^[EWIP]: ' appstream.txt)" ]
check "the AppStream release is the changelog's" \
  grep -q "<release version=\"${version%-*}\" date=\"$changelog_day\"/>" "root$metainfo"

if [ "$fails" -gt 0 ]; then
  echo "--- build a"; tail -n 60 a.log
  exit 1
fi
echo "all package checks passed"
