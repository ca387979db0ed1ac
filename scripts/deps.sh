#!/usr/bin/env bash
# Installs the Debian packages the build needs when any is missing.
# As root it runs apt-get itself; otherwise it prints the one command to run.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  ccache mold
  libgtest-dev libgmock-dev libbenchmark-dev
  libsimdjson-dev nlohmann-json3-dev libplist-dev libicu-dev libssl-dev
  libcurl4-openssl-dev libcairo2-dev libpixman-1-dev libpango1.0-dev librsvg2-dev libsdl2-dev
  liblitehtml-dev libgumbo-dev libcpp-httplib-dev libsqlite3-dev
  libzxing-dev libqrencode-dev libv4l-dev libsecret-1-dev libjpeg-dev libpng-dev
  libexpat1-dev liburiparser-dev libgeographiclib-dev libdeflate-dev
  fonts-noto-cjk fonts-dejavu-core fonts-courier-prime
  # the fuzz targets: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # the picture scripts under scripts/pictures
  librsvg2-bin netpbm libjpeg-turbo-progs qrencode
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
