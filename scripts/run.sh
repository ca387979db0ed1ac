#!/usr/bin/env bash
# Builds Velmora and runs it against the test shop: the shop server starts with its demo
# data on free local ports, the app talks to it (web API, order API over HTTPS with the
# shop's own certificate, pictures and pages), its payment apps to the payment providers
# the server runs beside the shop (their keys are made in the run folder's payment-keys),
# and the shop stops when the app exits.
# In a window, or without a display, rendering the first screen to a PNG.
# Arguments go to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
BUILD=${VELMORA_RUN_BUILD:-build}
JOBS=${VELMORA_JOBS:-$(nproc)}
# Unity batches, as scripts/test.sh builds: a fresh clone reads each shared header once a
# batch instead of once a file, so its first screen comes in minutes.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_UNITY=ON >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target Velmora velmora-server velmora-push

source scripts/shop-for-app.sh
RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/velmora-run.XXXXXX")
start_shop "$BUILD" "$RUN_DIR"
stop_server() {
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
  rm -rf "$RUN_DIR"
}
trap stop_server EXIT
point_app_at_shop
echo "Test shop: $VELMORA_WEB_API_BASE (orders $VELMORA_ORDER_API_BASE)"
"$BUILD/bin/Velmora" "$@"
