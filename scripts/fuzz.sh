#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for a
# bounded time (FUZZ_SECONDS, default 60) from the seeds in tests/fuzz/<target>/.
# FUZZ_TARGETS picks some of the targets (default: all five, one after another).
# New crashing inputs land in fuzz-artifacts/<target>/; keep each one, once
# fixed, under tests/fuzz/<target>/ so the tests replay it.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
# clang and its runtime (libFuzzer, the sanitizers) for the distribution's
# default LLVM; only fuzzing needs them
bash "$repo/scripts/setup.sh" game fuzz
secs=${FUZZ_SECONDS:-60}
targets=${FUZZ_TARGETS:-fuzz_config fuzz_player fuzz_fnt fuzz_image fuzz_replay}
build="$repo/build-fuzz"
source "$repo/scripts/werror.bash"
CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARNVALE_FUZZ=ON -DQUARNVALE_SANITIZE=ON -DQUARNVALE_TESTS=OFF \
  "$WERROR_OPTION" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets
export LIBGL_ALWAYS_SOFTWARE=1
export LSAN_OPTIONS="suppressions=$repo/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for target in $targets; do
  work="$(mktemp -d)"
  corpus="$work/corpus"; mkdir -p "$corpus"
  [ -d "$repo/tests/fuzz/$target" ] && cp -r "$repo/tests/fuzz/$target/." "$corpus/"
  artifacts="$repo/fuzz-artifacts/$target/"; mkdir -p "$artifacts"
  echo "fuzz: $target for ${secs}s"
  if ! (cd "$work" && xvfb-run -a "$build/fuzz/$target" -max_total_time="$secs" -close_fd_mask=3 \
          -artifact_prefix="$artifacts" "$corpus" 2>"$work/log"); then
    echo "fuzz: $target FAILED, see $artifacts and the log below"; tail -n 40 "$work/log"; status=1
  else
    grep -E '^(#[0-9]+ *DONE|Done)' "$work/log" | tail -n 2 || true
  fi
  rm -rf "$work"
done
exit $status
