#!/usr/bin/env bash
# Makes the test shop's demo pictures from the icon set: goods pictures (an icon on a soft
# colour field, JPEG, aspect ratios from 3:4 to 4:3 so waterfall and list layouts vary) and wide
# 2:1 banners for the home carousel. The output is committed; run again only to change it:
#   scripts/pictures/make-demo-pictures.sh [server/demo/images]
# Needs rsvg-convert (librsvg2-bin), pngtopnm (netpbm) and cjpeg (libjpeg-turbo-progs).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../server/demo/images}"
icons="$("$here/icon-set.sh")/icons/outline"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

GOODS_COUNT=120
GOODS_ICONS=(shirt shoe hanger backpack briefcase shopping-bag headphones device-mobile device-laptop
  camera lamp armchair sofa cup coffee bottle perfume eyeglass sunglasses baby-carriage ball-basketball
  bike book brush diamond gift tent tools-kitchen-2 umbrella jacket cake apple lemon salad plant-2 flower
  candle teapot device-watch speakerphone device-gamepad-2 keyboard mouse bulb pencil palette crown
  scooter ball-tennis cooker mug glass-full baguette ice-cream-2 pizza carrot milk paw shirt-sport)
# width:height, long side 600 px
SIZES=(450x600 480x600 540x600 600x600 600x540 600x480 600x450)

# The drawing elements of an outline icon, without its svg wrapper and invisible frame.
icon_body() {
  sed -e '1,/^>$/d' -e '/<\/svg>/d' -e '/stroke="none"/d' "$icons/$1.svg"
}

# The scale that makes a 24-unit icon $1 pixels wide.
per_unit() {
  awk -v s="$1" 'BEGIN { printf "%.4f", s / 24 }'
}

# Writes $1.svg rendered as a JPEG of $2 x $3 pixels to $4.
to_jpeg() {
  rsvg-convert -w "$2" -h "$3" "$1" | pngtopnm | cjpeg -quality 80 -optimize > "$4"
}

goods_svg() {  # index width height icon hue
  local w=$2 h=$3 icon=$4 hue=$5
  local short=$(( w < h ? w : h ))
  local size=$(( short * 11 / 20 ))
  local x=$(( (w - size) / 2 )) y=$(( (h - size) / 2 - short / 20 ))
  local r=$(( short * 2 / 5 ))
  cat <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="$w" height="$h" viewBox="0 0 $w $h">
  <defs>
    <linearGradient id="field" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="hsl($hue, 55%, 93%)"/>
      <stop offset="1" stop-color="hsl($(( (hue + 25) % 360 )), 45%, 84%)"/>
    </linearGradient>
    <radialGradient id="glow">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.85"/>
      <stop offset="1" stop-color="#ffffff" stop-opacity="0"/>
    </radialGradient>
  </defs>
  <rect width="$w" height="$h" fill="url(#field)"/>
  <circle cx="$(( w / 2 ))" cy="$(( h / 2 - short / 20 ))" r="$r" fill="url(#glow)"/>
  <ellipse cx="$(( w / 2 ))" cy="$(( y + size + short / 14 ))" rx="$(( size * 2 / 5 ))" ry="$(( short / 40 ))"
           fill="hsl($hue, 30%, 40%)" fill-opacity="0.18"/>
  <g transform="translate($x $y) scale($(per_unit "$size"))" fill="none"
     stroke="hsl($hue, 38%, 36%)" stroke-width="1.3" stroke-linecap="round" stroke-linejoin="round">
$(icon_body "$icon")
  </g>
</svg>
SVG
}

BANNER_TITLES=("新品上市" "限时特惠" "品质生活" "数码狂欢" "美食节" "会员专享")
BANNER_LINES=("春夏新款 全场包邮" "精选好货 低至五折" "家居好物 一站购齐" "耳机手机 爆款直降" "新鲜直达 满99减20" "积分翻倍 好礼相送")
BANNER_ICONS=("shirt shoe sunglasses" "gift shopping-bag diamond" "armchair lamp plant-2"
  "headphones device-mobile device-laptop" "cake coffee pizza" "crown gift diamond")
BANNER_HUES=(350 18 160 215 35 275)

banner_svg() {  # index(0-based) width height
  local i=$1 w=$2 h=$3 hue=${BANNER_HUES[$1]}
  local icon n=0 out=""
  for icon in ${BANNER_ICONS[$i]}; do
    local s=$(( n == 1 ? 140 : 96 ))
    local x=$(( n == 0 ? 390 : n == 1 ? 496 : 646 )) y=$(( n == 1 ? 100 : 144 ))
    out+="<g transform=\"translate($x $y) scale($(per_unit "$s"))\">$(icon_body "$icon")</g>"
    n=$(( n + 1 ))
  done
  cat <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="$w" height="$h" viewBox="0 0 750 375">
  <defs>
    <linearGradient id="field" x1="0" y1="0" x2="1" y2="1">
      <stop offset="0" stop-color="hsl($hue, 70%, 62%)"/>
      <stop offset="1" stop-color="hsl($(( (hue + 30) % 360 )), 65%, 50%)"/>
    </linearGradient>
  </defs>
  <rect width="750" height="375" fill="url(#field)"/>
  <circle cx="640" cy="60" r="170" fill="#ffffff" fill-opacity="0.10"/>
  <circle cx="90" cy="350" r="120" fill="#ffffff" fill-opacity="0.08"/>
  <text x="56" y="175" font-family="Noto Sans CJK SC" font-weight="bold" font-size="64" fill="#ffffff">${BANNER_TITLES[$i]}</text>
  <text x="58" y="232" font-family="Noto Sans CJK SC" font-size="28" fill="#ffffff" fill-opacity="0.9">${BANNER_LINES[$i]}</text>
  <rect x="58" y="262" width="136" height="44" rx="22" fill="#ffffff"/>
  <text x="126" y="292" text-anchor="middle" font-family="Noto Sans CJK SC" font-size="22" fill="hsl($hue, 60%, 42%)">立即抢购</text>
  <g fill="none" stroke="#ffffff" stroke-width="1.4" stroke-linecap="round" stroke-linejoin="round">$out</g>
</svg>
SVG
}

mkdir -p "$out/goods" "$out/banners"
for (( i = 1; i <= GOODS_COUNT; i++ )); do
  size=${SIZES[$(( (i * 3) % ${#SIZES[@]} ))]}
  w=${size%x*} h=${size#*x}
  icon=${GOODS_ICONS[$(( (i - 1) % ${#GOODS_ICONS[@]} ))]}
  hue=$(( (i * 47) % 360 ))
  name=$(printf 'goods-%03d' "$i")
  goods_svg "$i" "$w" "$h" "$icon" "$hue" > "$work/$name.svg"
  to_jpeg "$work/$name.svg" "$w" "$h" "$out/goods/$name.jpg"
done
for (( i = 0; i < ${#BANNER_TITLES[@]}; i++ )); do
  name=$(printf 'banner-%02d' $(( i + 1 )))
  banner_svg "$i" 750 375 > "$work/$name.svg"
  to_jpeg "$work/$name.svg" 750 375 "$out/banners/$name.jpg"
done
echo "Wrote $GOODS_COUNT goods pictures and ${#BANNER_TITLES[@]} banners under $out"
