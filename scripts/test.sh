#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test,
# then builds the fuzz targets with clang and runs each briefly (VELMORA_FUZZ_SECONDS, 30 s
# each; 0 skips them), then prints how long each step took.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${VELMORA_TEST_BUILD:-build-test}
JOBS=${VELMORA_JOBS:-$(nproc)}

# The CPU seconds (user and system) of the children waited for so far, from the shell's
# own `times`, which must run in this shell and not in a command substitution.
times_file=$(mktemp)
cpu_seconds() {
  awk 'NR == 2 {
    split($1, u, /[ms]/); split($2, s, /[ms]/)
    printf "%.1f %.1f\n", u[1] * 60 + u[2], s[1] * 60 + s[2] }' "$times_file"
}

report=()
# timed LABEL COMMAND...: runs the command and keeps its wall and CPU time for the report.
timed() {
  local label=$1 start cpu_before cpu_after status=0
  shift
  start=$EPOCHREALTIME
  times >"$times_file"
  cpu_before=$(cpu_seconds)
  "$@" || status=$?
  times >"$times_file"
  cpu_after=$(cpu_seconds)
  report+=("$(awk -v l="$label" -v s="$start" -v e="$EPOCHREALTIME" -v b="$cpu_before" -v a="$cpu_after" '
    function mmss(t) { return sprintf("%dm%02ds", t / 60, t % 60) }
    BEGIN { split(b, x, " "); split(a, y, " "); u = y[1] - x[1]; k = y[2] - x[2]
            printf "%-6s %s wall, %s CPU (user %s, sys %s)", l, mmss(e - s), mmss(u + k), mmss(u), mmss(k) }')")
  return $status
}
print_report() {
  echo
  echo "Times on $JOBS jobs ($(nproc) cores available):"
  printf '  %s\n' "${report[@]}"
  rm -f "$times_file"
}
trap print_report EXIT

# Unity batches: a fresh build reads each shared header once a batch instead of once a file.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_UNITY=ON >/dev/null
timed Build: cmake --build "$BUILD" -j"$JOBS"

# One CTest per GoogleTest suite; a failing suite's output names its failing cases.
cd "$BUILD"
if ! timed Tests: ctest --output-on-failure -j"$JOBS" --timeout 600; then
  echo
  echo "Failing cases:"
  grep -ah '^\[  FAILED  \] .*\.' Testing/Temporary/LastTest.log | sed 's/ ([0-9]* ms)$//' | sort -u | sed 's/^/  /'
  exit 1
fi
cd - >/dev/null

# The fuzz targets build with clang only; a run that finds a crash fails CI and leaves the
# input in build-fuzz/findings/<target>/.
FUZZ_SECONDS=${VELMORA_FUZZ_SECONDS:-30}
if [ "$FUZZ_SECONDS" -gt 0 ]; then
  if command -v clang++ >/dev/null; then
    timed Fuzz: scripts/fuzz.sh --all "$FUZZ_SECONDS"
  else
    echo "test.sh: no clang++, so the fuzz targets were not built or run" >&2
  fi
fi
