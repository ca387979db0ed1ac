#!/usr/bin/env bash
# Prints the folder of the unpacked icon set the app's pictures come from (the npm package
# @tabler/icons, MIT), fetching it once into a cache folder. Only the icons the app uses are
# vendored; the package itself is never committed.
#   VELMORA_ICON_SET=/path/to/package   use an unpacked copy instead
set -euo pipefail

ICON_SET_VERSION=3.56.0

if [ -n "${VELMORA_ICON_SET:-}" ]; then
  echo "$VELMORA_ICON_SET"
  exit 0
fi

cache="${XDG_CACHE_HOME:-$HOME/.cache}/velmora/tabler-icons-$ICON_SET_VERSION"
if [ ! -f "$cache/package/icons/outline/home.svg" ]; then
  mkdir -p "$cache"
  (cd "$cache" && npm pack --silent "@tabler/icons@$ICON_SET_VERSION" >/dev/null &&
     tar xzf "tabler-icons-$ICON_SET_VERSION.tgz" && rm "tabler-icons-$ICON_SET_VERSION.tgz")
fi
echo "$cache/package"
