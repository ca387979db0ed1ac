#!/usr/bin/env bash
# Builds the libFuzzer targets (JSON and property-list readers) with clang, address and
# undefined-behaviour checks, in build-fuzz/, and runs one when asked:
#   scripts/fuzz.sh                      build only
#   scripts/fuzz.sh json_reader [secs]   build, then fuzz the JSON reader (default 60 s)
#   scripts/fuzz.sh plist_reader [secs]
# Runs start from the seeds in fuzz/seeds/<target>/ (a reply, a settings file in both
# formats); findings land in build-fuzz/findings/<target>/. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang++ >/dev/null || { echo "fuzz.sh: clang++ is needed (apt-get install clang)" >&2; exit 1; }
BUILD=${VELMORA_FUZZ_BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
nice cmake --build "$BUILD" -j4 --target fuzz_json_reader fuzz_plist_reader
[ $# -ge 1 ] || exit 0
target=$1
seconds=${2:-60}
mkdir -p "$BUILD/findings/$target" "$BUILD/corpus/$target"
exec "$BUILD/bin/fuzz_$target" -max_total_time="$seconds" -max_len=65536 \
  -artifact_prefix="$BUILD/findings/$target/" "$BUILD/corpus/$target" "fuzz/seeds/$target"
