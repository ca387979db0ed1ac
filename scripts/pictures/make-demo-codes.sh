#!/usr/bin/env bash
# Writes the demo camera pictures under server/demo/codes: each a QR code inside the
# scanner's square on a white picture with the screen's proportions (750 x 1334 pixels,
# two per point), so that VELMORA_CAMERA_IMAGE=server/demo/codes shows them to the
# scanner in turn. Needs qrencode and netpbm.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=server/demo/codes
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The square: 230 points from x 72.5 and y 168.5; the code takes its middle 180 points.
write() { # name text
  qrencode -t PNG -s 12 -m 0 -o "$tmp/code.png" "$2"
  pngtopnm "$tmp/code.png" | pnmscale -xsize 360 -ysize 360 \
    | pnmpad -white -left 195 -right 195 -top 387 -bottom 587 | pnmtopng -compression 9 > "$out/$1.png"
}
write 1-goods 'vlm://{"ActionData":{"ActionType":40,"ProductID":"1001","GoodsID":"1001"},"ShowData":{"Title":"贝恩嘉 家庭装婴儿配方奶粉"}}'
write 2-class 'vlm://{"ActionData":{"ActionType":30,"TailClassID":"10102","Title":"成长奶粉"},"ShowData":{}}'
write 3-text '欢迎光临 Velmora'
