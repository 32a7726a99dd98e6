#!/usr/bin/env bash
# Runs a Windows program under Wine in the prefix WINEPREFIX (made by
# scripts/wineprefix.sh), on the X display in DISPLAY or, without one, on a
# virtual display of its own (Mesa's software GL). Wine's own messages are
# off; the program's standard output and exit status are passed through.
# Usage: WINEPREFIX=DIR wine-run.sh PROGRAM.exe [ARGUMENTS...]
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name a prefix made by scripts/wineprefix.sh}"
[ -f "$WINEPREFIX/system.reg" ] || { echo "wine-run: $WINEPREFIX is not a Wine prefix" >&2; exit 2; }
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LIBGL_ALWAYS_SOFTWARE=1
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" wine "$@"
fi
exec wine "$@"
