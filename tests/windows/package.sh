#!/usr/bin/env bash
# The zip for Windows players (scripts/package-windows.sh): its name, exactly
# the files it should hold and their bytes, text files a Windows editor shows
# as lines, a game program that needs no DLL beyond Windows' own, and that
# program played under Wine where the zip was unpacked (a walk, the menu,
# Left Alt + F4). Given the desktop game's reference pictures
# (QUARNVALE_REFERENCE, from tests/release/reference.sh), the program there
# also replays its recording and must draw the same frames.
# Usage: WINEPREFIX=DIR package.sh REPO WINDOWS-BUILD-DIR [ZIP]   (on an X display)
# With ZIP (a released one), that zip is checked instead of one packed here.
set -uo pipefail
repo=$1
win=$2
given=${3:+$(realpath "$3")}
source "$repo/tests/checks.bash"
source "$repo/tests/release/frames.bash"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -n "$given" ]; then cp "$given" "$work/"
else bash "$repo/scripts/package-windows.sh" "$win" "$work" >/dev/null || { echo "FAIL - packaging"; exit 1; }; fi
version=$(cat "$repo/VERSION")
zip=$work/quarnvale-$version-win64.zip
check "the zip is named quarnvale-$version-win64.zip" test -f "$zip"

# Unpacked somewhere a player might: a folder with a space and a non-ASCII name
place="$work/Spiele für mich"
mkdir -p "$place"
(cd "$place" && cmake -E tar xf "$zip") || { echo "FAIL - unpacking"; exit 1; }

# What the zip should hold of res/: the committed assets (a source tree
# without git: every file but a game's own outputs)
committedassets() {
  if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then git -C "$repo" ls-files res
  else (cd "$repo" && find res -type f ! -name save.cfg ! -name tilemap.bmp); fi
}
(cd "$place" && find . -type f -printf '%P\n' | LC_ALL=C sort) >"$work/got"
{
  printf '%s\n' quarnvale.exe README.txt LICENSE.txt
  printf 'licences/%s.txt\n' rapidjson stb tinyobjloader mingw-w64-runtime-and-winpthreads gcc-runtime-libstdc++-libgcc
  committedassets
} | LC_ALL=C sort >"$work/want"
check "it holds the game, res/, README.txt and the licences, nothing else" diff "$work/want" "$work/got"

same_assets() {
  local f
  while read -r f; do cmp -s "$repo/$f" "$place/$f" || { echo "  differs: $f"; return 1; }; done < <(committedassets)
}
check "every asset byte for byte" same_assets
check "the game program byte for byte" cmp -s "$win/quarnvale.exe" "$place/quarnvale.exe"

crlf_only() { [ -s "$1" ] && ! grep -qv $'\r$' "$1"; }
check "README.txt has Windows line ends" crlf_only "$place/README.txt"
check "LICENSE.txt has Windows line ends" crlf_only "$place/LICENSE.txt"
check "README.txt names the version" grep -q "^quarnvale $version for Windows" "$place/README.txt"
check "README.txt says how to start, the controls and the files" \
  bash -c 'grep -q "double-click quarnvale.exe" "$1" && grep -q "^F12 " "$1" && grep -q "save.cfg" "$1"' _ "$place/README.txt"
check "README.txt has no placeholder left" bash -c '! grep -q "@" "$1"' _ "$place/README.txt"
check "LICENSE.txt holds the game's terms" grep -q "Permission is hereby granted" "$place/LICENSE.txt"

# Windows' own DLLs only: libstdc++, libgcc and winpthread are in the exe
x86_64-w64-mingw32-objdump -p "$place/quarnvale.exe" | sed -n 's/^\tDLL Name: //p' | tr 'a-z' 'A-Z' | sort -u >"$work/dlls"
echo "  imports: $(tr '\n' ' ' <"$work/dlls")"
system_dlls_only() {
  grep -vxE 'KERNEL32\.DLL|USER32\.DLL|GDI32\.DLL|OPENGL32\.DLL|MSVCRT\.DLL|WINMM\.DLL|SHELL32\.DLL|SHCORE\.DLL|DWMAPI\.DLL|ADVAPI32\.DLL|IMM32\.DLL|API-MS-WIN-[A-Z0-9-]+\.DLL' "$work/dlls" && return 1
  [ -s "$work/dlls" ]
}
check "the game needs no DLL beyond Windows' own" system_dlls_only

# Played from where it was unpacked, as a double-click starts it (in its own
# folder): it reads res/ there and writes its files there when closed.
played_in_its_folder() {
  source "$repo/scripts/xlib.sh"
  (cd "$place" && exec bash "$repo/scripts/wine-run.sh" quarnvale.exe >"$work/log" 2>&1) &
  local pid=$! id="" i
  for i in $(seq 600); do
    id=$(xdotool search --onlyvisible --name '^quarnvale$' 2>/dev/null | head -n1)
    [ -n "$id" ] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "  no window; log:"; cat "$work/log"; kill $pid 2>/dev/null; return 1; }
  sleep 2  # a few frames of the world
  x_focus "$id"
  x_hold 0.6 w
  import -window "$id" "$work/world.png" 2>/dev/null
  x_hold 0.2 Escape
  sleep 0.5
  import -window "$id" "$work/menu.png" 2>/dev/null
  x_hold 0.2 Escape
  sleep 0.3
  xte "keydown Alt_L" "key F4" "keyup Alt_L"
  x_wait_exit $pid 60 || { kill $pid; return 1; }
  [ "$X_RC" = 0 ] && [ -s "$place/save.cfg" ] && [ -s "$place/tilemap.bmp" ] ||
    { echo "  exit $X_RC; log:"; cat "$work/log"; ls -la "$place"; return 1; }
}
check "it plays from its own folder and writes save.cfg and tilemap.bmp there" played_in_its_folder
# The menu's see-through blue veil: blue minus red at the top left, in the sky
veil() { convert "$1" -crop 1x1+4+10 -format '%[fx:int(255*(b-r))]' info: 2>/dev/null || echo none; }
world=$(veil "$work/world.png") menu=$(veil "$work/menu.png")
veiled() { [ "$world" != none ] && [ "$menu" != none ] && [ "$menu" -gt $((world + 10)) ]; }
check "Escape showed the menu's blue veil over the world (blue - red: $world -> $menu)" veiled

# The desktop game's frames: its recording replayed where the zip was unpacked
if [ -n "${QUARNVALE_REFERENCE:-}" ]; then
  cp "$QUARNVALE_REFERENCE/recording.qvr" "$place/"
  replayed_under_wine() {
    (cd "$place" && bash "$repo/scripts/wine-run.sh" quarnvale.exe --replay recording.qvr --until "$1" \
      --screenshot "$2.png") >>"$work/replay.log" 2>&1
    echo "$place/$2.png"
  }
  same_frames "$QUARNVALE_REFERENCE" replayed_under_wine
fi

[ $fails -eq 0 ] && echo "all checks passed" || echo "$fails check(s) failed"
[ $fails -eq 0 ]
