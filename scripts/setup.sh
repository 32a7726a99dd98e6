#!/usr/bin/env bash
# Installs what building, running and testing quarnvale needs on a Debian machine.
# Idempotent: only missing packages are installed, so a second run takes a moment.
# Extra Debian packages may be named as arguments (scripts/fuzz.sh adds clang's).
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  libglfw3-dev libgl-dev libgl1-mesa-dri libstb-dev libtinyobjloader-dev rapidjson-dev
  googletest libgtest-dev
  xvfb xauth xdotool xautomation imagemagick
  nodejs npm
  dpkg-dev file lintian desktop-file-utils man-db
  emscripten node-acorn chromium zip
  "$@"
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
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
if [ ${#pkgs[@]} -gt 0 ]; then
  echo "setup: installing ${pkgs[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${pkgs[@]}" >/dev/null
fi

# npm packages used as test oracles
# (pinned: later fastnoise-lite versions renumber the enums)
if ! grep -q '"version": "1.1.1"' tests/oracle/node_modules/fastnoise-lite/package.json 2>/dev/null; then
  echo "setup: installing the noise oracle (npm fastnoise-lite)"
  (cd tests/oracle && npm install --no-audit --no-fund --silent)
fi

# The browser tests' DevTools client (drives the system's chromium)
if ! grep -q '"version": "24.9.0"' tests/web/node_modules/puppeteer-core/package.json 2>/dev/null; then
  echo "setup: installing the browser test driver (npm puppeteer-core)"
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
