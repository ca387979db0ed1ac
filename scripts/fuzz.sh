#!/usr/bin/env bash
# Builds the libFuzzer targets (JSON and property-list readers, the connection gate's
# request head reader against the HTTP library's) with clang, address and undefined-behaviour
# checks, in build-fuzz/, and runs them when asked:
#   scripts/fuzz.sh                      build only
#   scripts/fuzz.sh json_reader [secs]   build, then fuzz the JSON reader (default 60 s)
#   scripts/fuzz.sh plist_reader [secs]
#   scripts/fuzz.sh request_head [secs]
#   scripts/fuzz.sh --all [secs]         build, then fuzz each target in turn (CI: 30 s each)
# Runs start from the seeds in fuzz/seeds/<target>/ (replies, settings files in both
# formats, requests as clients send them, earlier findings), with the words of
# fuzz/<target>.dict where there is one; findings land in build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGETS=(json_reader plist_reader request_head)
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang libclang-rt-14-dev)" >&2; exit 1; }
BUILD=${VELMORA_FUZZ_BUILD:-build-fuzz}
JOBS=${VELMORA_JOBS:-$(nproc)}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
nice cmake --build "$BUILD" -j"$JOBS" --target "${TARGETS[@]/#/fuzz_}"
[ $# -ge 1 ] || exit 0

# fuzz TARGET SECONDS: one run; a crash stops it with a non-zero status.
fuzz() {
  local target=$1 seconds=$2 words=()
  mkdir -p "$BUILD/findings/$target" "$BUILD/corpus/$target"
  [ -f "fuzz/$target.dict" ] && words=(-dict="fuzz/$target.dict")
  echo "fuzz.sh: $target for $seconds s"
  "$BUILD/bin/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 "${words[@]}" \
    -artifact_prefix="$BUILD/findings/$target/" "$BUILD/corpus/$target" "fuzz/seeds/$target"
}

seconds=${2:-60}
if [ "$1" = "--all" ]; then
  for target in "${TARGETS[@]}"; do fuzz "$target" "$seconds"; done
else
  fuzz "$1" "$seconds"
fi
