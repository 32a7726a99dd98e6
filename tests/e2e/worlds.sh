#!/usr/bin/env bash
# Other worlds from the command line, in the real binary: --help, every
# refusal (one line, exit code 2, no window, nothing written), a painted map
# that plays and exports as painted, and generated worlds that are the same
# for the same seed and differ for another.
# Usage: bash worlds.sh <path-to-quarnvale> <repo-dir>
set -uo pipefail
bin=$(realpath "$1")
repo=$(realpath "$2")
source "$repo/tests/e2e/common.bash" worlds

python3 "$repo/tests/fixtures/mapfiles.py" || { echo "FAIL - cannot make the map files"; exit 1; }
mkdir adir
mkfifo afifo

# Everything in the working directory but the runs' own output (logs/), for
# "nothing written".
mkdir logs
out=logs/out.txt err=logs/err.txt
listing() { ls -A --full-time -I logs; }

# --- --help: every option of the table, in one screen, nothing else done ---
before=$(listing)
"$bin" --help >$out 2>$err
code=$?
check "--help exits 0 (got $code)" [ "$code" = 0 ]
for option in --map --generate --help; do
  check "--help lists $option" grep -q -- "^  $option" $out
done
check "--help fits one screen ($(wc -l <$out) lines, widest $(wc -L <$out))" \
  [ "$(( $(wc -l <$out) <= 24 && $(wc -L <$out) <= 80 ))" = 1 ]
check "--help writes nothing" [ "$(listing)" = "$before" ]

# --- refusals: ARGS | what the one message says ---
expected="a map is a 1024 x 1024 PNG, 8-bit grey, one tile id per pixel"
refusals=(
  "--map small.png|small.png is 512 x 512 8-bit grey; $expected"
  "--map rgb.png|rgb.png is 1024 x 1024 RGB; $expected"
  "--map grey16.png|grey16.png is 1024 x 1024 16-bit grey; $expected"
  "--map colours.png|colours.png is 1024 x 1024 indexed, with colours that are not grey; $expected"
  "--map text.png|text.png is not a PNG image; $expected"
  "--map huge.png|huge.png is 60000 x 60000 8-bit grey; $expected"
  "--map bloated.png|bloated.png holds far more pixel data than its size needs; $expected"
  "--map truncated.png|truncated.png is a damaged PNG; $expected"
  "--map adir|adir: Is a directory; $expected"
  "--map afifo|afifo: Is a FIFO; $expected"
  "--map missing.png|missing.png: No such file or directory; $expected"
  "missing.png|missing.png: No such file or directory; $expected"
  "--map|--map needs FILE"
  "--generate 32768|the world number is a whole number from -32768 to 32767, not \"32768\""
  "--generate -32769|the world number is a whole number from -32768 to 32767, not \"-32769\""
  "--generate 12abc|the world number is a whole number from -32768 to 32767, not \"12abc\""
  "--generate 7 --map painted.png|--map and --generate each choose the world: give one of them"
  "--generate 1 --generate 2|--generate is given twice"
  "--seed 4|unknown option \"--seed\""
  "-x|unknown option \"-x\""
)
for row in "${refusals[@]}"; do
  args=${row%%|*}
  want=${row#*|}
  before=$(listing)
  # shellcheck disable=SC2086
  timeout 60 "$bin" $args >$out 2>$err
  code=$?
  said=$(grep '^quarnvale: ' $err)
  check "$args: exit code 2 (got $code)" [ "$code" = 2 ]
  check "$args: says \"$want\" (said \"$said\")" bash -c '[[ "$1" == "quarnvale: "*"$2" ]]' _ "$said" "$want"
  check "$args: no window opened, no log line" [ ! -s $out ]
  check "$args: nothing written" [ "$(listing)" = "$before" ]
done
# An unknown option is answered with the list of options.
"$bin" --seed 4 >$out 2>$err
check "an unknown option is refused with the list of options" grep -q -- "^  --generate \[SEED\]" $err

# play ARGS...: the game with these arguments until Left Alt + F4; keeps its
# tilemap.bmp as RGB bytes in the file named by $export.
play() {
  rm -f tilemap.bmp
  "$bin" "$@" >$out 2>$err &
  game=$!
  local win
  win=$(x_find_window "$game" quarnvale 120) || { echo "FAIL - no game window ($*)"; cat $out $err; exit 1; }
  x_focus "$win"
  sleep 1
  quit_game
  check "$*: played and quit with exit code 0 (got $rc)" [ "$rc" = 0 ]
  convert tilemap.bmp -depth 8 rgb:"$export" 2>/dev/null || : >"$export"
}

# --- a painted map (relative path, and the same map indexed with greys):
# its export is the painted bytes through the export colours ---
convert "$repo/res/images/tilesheetl4.png" -depth 8 rgba:palette.rgba
python3 - <<'PY'
palette = open("palette.rgba", "rb").read()
ids = open("painted.raw", "rb").read()
open("painted.rgb", "wb").write(b"".join(palette[4 * t:4 * t + 3] for t in ids))
PY
export=painted-export.rgb play --map painted.png
check "--map painted.png: tilemap.bmp is the painted map in the export colours" cmp -s painted-export.rgb painted.rgb
export=indexed-export.rgb play indexed.png
check "indexed.png (a bare name): the same map as painted.png" cmp -s indexed-export.rgb painted.rgb

# --- generated worlds: a seed is one world, another seed another ---
export=seed7a.rgb play --generate 7
export=seed7b.rgb play --generate 7
export=seed8.rgb play --generate 8
export=seed0.rgb play --generate
check "seed 7 makes a whole map ($(stat -c %s seed7a.rgb) bytes)" [ "$(stat -c %s seed7a.rgb)" = $((1024 * 1024 * 3)) ]
check "the same seed gives the same tilemap.bmp" cmp -s seed7a.rgb seed7b.rgb
check "another seed gives another tilemap.bmp" bash -c '! cmp -s seed7a.rgb seed8.rgb'
check "--generate alone is world 0, not the drawn world" bash -c '! cmp -s seed0.rgb seed7a.rgb && ! cmp -s seed0.rgb painted.rgb'

if [ "$fails" -gt 0 ]; then
  echo "--- stdout of the last run"; cat $out; echo "--- stderr"; cat $err
  exit 1
fi
echo "all end-to-end world checks passed"
