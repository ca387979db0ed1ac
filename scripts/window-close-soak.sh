#!/usr/bin/env bash
# Closes the app through the window manager again and again while its pictures load, in a
# virtual X display of its own, and checks that every run ends with status 0 and that Xlib
# prints nothing. Picture downloads and decodes finish on other threads and wake the run
# loop; a preloaded thread (window-close-soak/wake-often.cpp) wakes it every few milliseconds
# too, and each wake-up's X event to the window is sent slowly (slow-wake-send.cpp), so that
# the window often goes away while a wake-up is under way: one that still reached the window
# would show here as Xlib's BadWindow and status 1. The two files say how to tune them.
# Not a test (it takes real time and a display): run it by hand after touching how the
# window host or the run loop wake up or end. The app and the test shop are built and started
# as scripts/run.sh does it; the shop serves every run, each run starts from an empty home.
#   scripts/window-close-soak.sh [closes, default 40]
# Needs Xvfb, openbox, wmctrl and xdotool: apt-get install xvfb openbox wmctrl xdotool
set -euo pipefail
cd "$(dirname "$0")/.."
CLOSES=${1:-40}

for tool in Xvfb openbox wmctrl xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: apt-get install -y xvfb openbox wmctrl xdotool" >&2
    exit 2
  fi
done

scripts/deps.sh
BUILD=${VELMORA_RUN_BUILD:-build}
JOBS=${VELMORA_JOBS:-$(nproc)}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF -DVELMORA_UNITY=ON >/dev/null
cmake --build "$BUILD" -j"$JOBS" --target Velmora velmora-server

WORK=$(mktemp -d "${TMPDIR:-/tmp}/velmora-close-soak.XXXXXX")
PIDS=()  # the shop, the display and the window manager
APP_PID=""
stop_all() {
  for pid in $APP_PID "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in $APP_PID "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap stop_all EXIT

WAKER="$WORK/libwake-often.so"
c++ -std=c++20 -O2 -Wall -Wextra -shared -fPIC -Iplatform \
  scripts/window-close-soak/wake-often.cpp scripts/window-close-soak/slow-wake-send.cpp \
  -L"$BUILD/lib" -Wl,-rpath,"$PWD/$BUILD/lib" -lvelmora_platform -ldl -o "$WAKER"

# The test shop, as scripts/run.sh starts it.
source scripts/shop-for-app.sh
start_shop "$BUILD" "$WORK"
PIDS+=("$SERVER_PID")
point_app_at_shop

# A display number of its own, told by Xvfb once it listens.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
PIDS+=($!)
for _ in $(seq 1 100); do
  [ -s "$WORK/display" ] && break
  sleep 0.1
done
if [ ! -s "$WORK/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$WORK/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(cat "$WORK/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

# A window manager, so that a close is the one a user makes (WM_DELETE_WINDOW).
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 1 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
if ! wmctrl -m >/dev/null 2>&1; then
  echo "The window manager did not start:" >&2
  cat "$WORK/openbox.log" >&2
  exit 1
fi

# The window of a run, once it shows.
app_window() {
  local run=$1
  while kill -0 "$run" 2>/dev/null; do
    local id
    id=$(xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.05
  done
  return 1
}

failed=0
declare -A statuses=()
for i in $(seq 1 "$CLOSES"); do
  # An empty home each time: no picture is cached, so the feed's pictures download and decode.
  VELMORA_HOME="$WORK/home" LD_PRELOAD="$WAKER" "$BUILD/bin/Velmora" >"$WORK/run.out" 2>"$WORK/run.err" &
  APP_PID=$!
  if ! window=$(app_window "$APP_PID"); then
    status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
    echo "run $i: no window showed (status $status)" >&2
    cat "$WORK/run.out" "$WORK/run.err" >&2
    exit 1
  fi
  # The close falls anywhere from the first frame to the feed's pictures coming in.
  delay=$(awk -v r="$RANDOM" 'BEGIN { printf "%.3f", r / 32767 * 3 }')
  sleep "$delay"
  wmctrl -i -c "$window" 2>/dev/null || true
  for _ in $(seq 1 300); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$APP_PID" 2>/dev/null; then
    echo "run $i: still running 30 s after the close" >&2
    exit 1
  fi
  status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  xlib=$(grep -E 'X Error|BadWindow|X_SendEvent|Xlib|failed request' "$WORK/run.err" || true)
  statuses[$status]=$((${statuses[$status]:-0} + 1))
  printf 'close %2d after %5.3f s: status %d\n' "$i" "$delay" "$status"
  if [ "$status" -ne 0 ] || [ -n "$xlib" ]; then
    failed=$((failed + 1))
    sed 's/^/    /' "$WORK/run.err"
  fi
  rm -rf "$WORK/home"
done

echo "exit statuses over $CLOSES closes:"
for status in "${!statuses[@]}"; do echo "  $status: ${statuses[$status]}"; done
if [ "$failed" -ne 0 ]; then
  echo "$failed of $CLOSES closes did not end cleanly" >&2
  exit 1
fi
echo "every close ended with status 0 and nothing from Xlib"
