#!/usr/bin/env bash
# Installs what a make target needs on a Debian machine, in named groups, so
# that playing the game does not wait for the test tools:
#   game     building and playing the game (make run)
#   tour     make run without a display: a virtual one, keys, screenshots
#   test     the test programs and end-to-end scripts (make test)
#   web      the browser build and its tests (make web, make test)
#   windows  the Windows build and its tests under Wine
#   package  building the Debian package (make package): dpkg-dev and the
#            Build-Depends of debian/control, nothing else
#   debsrc   checking the package: lintian, AppStream (make test)
#   bench    the benchmarks (make bench; a window manager for make windows-bench)
#   fuzz     the libFuzzer targets (make fuzz)
#   bareroot a minimal Debian root to play the Linux tarball in (make bareroot-test)
# Usage: setup.sh [GROUP | PACKAGE]...   (no argument: every group)
# An argument that names no group is taken as a Debian package to install.
# Idempotent: only missing packages are installed, so a second run takes a moment.
set -euo pipefail
cd "$(dirname "$0")/.."

group_packages() {
  case $1 in
    game) echo build-essential cmake ninja-build ccache pkg-config \
      libglfw3-dev libgl-dev libgl1-mesa-dri libstb-dev libtinyobjloader-dev rapidjson-dev ;;
    tour) echo xvfb xauth xdotool xautomation imagemagick ;;
    test) echo googletest libgtest-dev python3 xvfb xauth xdotool xautomation imagemagick x11-utils \
      nodejs npm file desktop-file-utils man-db ;;
    web) echo emscripten node-acorn chromium nodejs npm zip unzip ;;
    windows) echo g++-mingw-w64-x86-64-posix wine wine64 zip python3 ;;
    package) echo dpkg-dev ;;
    debsrc) echo dpkg-dev lintian appstream ;;
    bench) echo xvfb xauth x11-utils python3 python3-matplotlib openbox ;;
    fuzz) echo clang libclang-rt-dev ;;
    bareroot) echo mmdebstrap xvfb xauth xdotool xautomation imagemagick ;;
    *) return 1 ;;
  esac
}
ALL_GROUPS=(game tour test web windows package debsrc bench fuzz bareroot)

[ $# -gt 0 ] || set -- "${ALL_GROUPS[@]}"
groups=()
wanted=()
for arg in "$@"; do
  if list=$(group_packages "$arg"); then
    groups+=("$arg")
    read -ra more <<<"$list"
    wanted+=("${more[@]}")
  else
    wanted+=("$arg")
  fi
done
has_group() { [[ " ${groups[*]} " == *" $1 "* ]]; }

missing=()
for p in "${wanted[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# node and npm may come from outside Debian's packages; accept whatever is on PATH
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
pkgs=()
for p in "${missing[@]}"; do [ -n "$p" ] && pkgs+=("$p"); done
SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
updated=""
apt_update() {
  [ -n "$updated" ] || $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  updated=1
}
if [ ${#pkgs[@]} -gt 0 ]; then
  echo "setup: installing ${pkgs[*]}"
  apt_update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 \
    install -y -qq --no-install-recommends "${pkgs[@]}" >/dev/null
fi

# The Debian package's Build-Depends, read from debian/control by apt itself
if { has_group package || has_group debsrc; } && ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  echo "setup: installing the Build-Depends of debian/control"
  apt_update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 \
    build-dep -y -qq --no-install-recommends ./ >/dev/null
fi

# npm packages used as test oracles
# (pinned: later fastnoise-lite versions renumber the enums)
if has_group test && ! grep -q '"version": "1.1.1"' tests/oracle/node_modules/fastnoise-lite/package.json 2>/dev/null; then
  echo "setup: installing the noise oracle (npm fastnoise-lite)"
  (cd tests/oracle && npm install --no-audit --no-fund --silent)
fi

# The browser tests' DevTools client (drives the system's chromium)
if has_group web && ! grep -q '"version": "24.9.0"' tests/web/node_modules/puppeteer-core/package.json 2>/dev/null; then
  echo "setup: installing the browser test driver (npm puppeteer-core)"
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
