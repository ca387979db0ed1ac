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

RUN_DIR=$(mktemp -d "${TMPDIR:-/tmp}/velmora-run.XXXXXX")
SERVER_LOG="$RUN_DIR/server.log"
"$BUILD/bin/velmora-server" --port 0 --run-dir "$RUN_DIR/shop" >"$SERVER_LOG" 2>&1 &
SERVER_PID=$!
stop_server() {
  kill "$SERVER_PID" 2>/dev/null || true
  wait "$SERVER_PID" 2>/dev/null || true
  rm -rf "$RUN_DIR"
}
trap stop_server EXIT

# The shop prints its addresses once it listens.
for _ in $(seq 1 100); do
  grep -q "CA file:" "$SERVER_LOG" && break
  if ! kill -0 "$SERVER_PID" 2>/dev/null; then
    echo "The test shop did not start:" >&2
    cat "$SERVER_LOG" >&2
    exit 1
  fi
  sleep 0.1
done
field() { sed -n "s/^  $1: *//p" "$SERVER_LOG" | head -n 1; }
WEB=$(field "web API")
ORDER=$(field "order API")
CA=$(field "CA file")
PAYMENTS=$(field "payments")
if [ -z "$WEB" ] || [ -z "$ORDER" ] || [ -z "$CA" ] || [ -z "$PAYMENTS" ]; then
  echo "The test shop did not say where it listens:" >&2
  cat "$SERVER_LOG" >&2
  exit 1
fi
echo "Test shop: $WEB (orders $ORDER)"

export VELMORA_WEB_API_BASE="$WEB"
export VELMORA_ORDER_API_BASE="$ORDER"
export VELMORA_IMAGE_HOST="${WEB}images/"
# The payment apps hand their orders to the providers' service beside the shop.
export VELMORA_PAY_GATEWAY="$PAYMENTS"
export VELMORA_STATIC_PAGE_HOST="${WEB}pages/"
export VELMORA_CHAT_SERVICE_BASE="$WEB"
export VELMORA_CA_FILE="$CA"
"$BUILD/bin/Velmora" "$@"
