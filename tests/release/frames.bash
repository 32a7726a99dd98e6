# The reference pictures of tests/release/reference.sh, compared with what a
# download draws of the same frames. Sourced after tests/checks.bash.

# same_frames REFDIR RUN: RUN FRAME NAME replays REFDIR/recording.qvr up to
# FRAME in the download under test and prints the path of its picture; each
# must be the reference's pixel for pixel (the same Mesa software renderer
# draws both, and a replay gives the same input and clock).
same_frames() {
  local ref=$1 run=$2 n name what png differ
  while read -r n name what; do
    png=$("$run" "$n" "$name")
    differ="no picture"
    [ -s "$png" ] && differ="$(compare -metric AE "$ref/$name.png" "$png" null: 2>&1 | cut -d' ' -f1) pixels apart"
    check "frame $n, $what, is the desktop game's, pixel for pixel ($differ)" [ "$differ" = "0 pixels apart" ]
  done <"$ref/frames"
}
