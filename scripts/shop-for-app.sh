# Sourced by the scripts that run the app against the test shop (run.sh, window-close-soak.sh).
#   start_shop BUILD RUN_DIR   starts the shop with its demo data on free local ports;
#                              sets SERVER_PID and SERVER_LOG (the caller stops it)
#   point_app_at_shop          waits until the shop says where it listens and exports the
#                              settings that point the app at it; exits if it never does

start_shop() {
  SERVER_LOG="$2/server.log"
  "$1/bin/velmora-server" --port 0 --run-dir "$2/shop" >"$SERVER_LOG" 2>&1 &
  SERVER_PID=$!
}

shop_field() { sed -n "s/^  $1: *//p" "$SERVER_LOG" | head -n 1; }

point_app_at_shop() {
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
  local web order ca payments
  web=$(shop_field "web API")
  order=$(shop_field "order API")
  ca=$(shop_field "CA file")
  payments=$(shop_field "payments")
  if [ -z "$web" ] || [ -z "$order" ] || [ -z "$ca" ] || [ -z "$payments" ]; then
    echo "The test shop did not say where it listens:" >&2
    cat "$SERVER_LOG" >&2
    exit 1
  fi
  export VELMORA_WEB_API_BASE="$web"
  export VELMORA_ORDER_API_BASE="$order"
  export VELMORA_IMAGE_HOST="${web}images/"
  # The payment apps hand their orders to the providers' service beside the shop.
  export VELMORA_PAY_GATEWAY="$payments"
  export VELMORA_STATIC_PAGE_HOST="${web}pages/"
  export VELMORA_CHAT_SERVICE_BASE="$web"
  export VELMORA_CA_FILE="$ca"
}
