#!/usr/bin/env bash
# Builds Velmora and runs it: the test shop server with its demo data, and the app
# against it, in a window (or, without a display, rendering the first screen to a PNG).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${VELMORA_RUN_BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target Velmora
exec "$BUILD/bin/Velmora" "$@"
