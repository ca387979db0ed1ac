#!/usr/bin/env bash
# Writes the app's icon pictures from the icon set, as the picture manifest lists them: each
# icon copied out of the package, given its colour, size and backing (a circle, a ring or a
# soft field), as an SVG under the folder the manifest names. Drawings of our own are
# committed as they are and only checked here. Run again after changing the manifest:
#   scripts/pictures/vendor-icons.sh [manifest]
#
# Manifest lines (# starts a comment):
#   [folder]                         following pictures go there (relative to the repository)
#   name  drawing  colour  size      an SVG of ours, name.svg in the folder
#   name  tabler:STYLE/ICON  colour  WxH  [options]
# Options: stroke=N (line width in icon units, default 2), circle=#RGB (a filled disc behind
# the icon), ring=#RGB (a circle line around it), field=#RGB (a rounded field behind it),
# box=X,Y,W,H (the part of the 24-unit icon to show, for narrow pictures).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
manifest="${1:-$root/PRJ_Velmora/Resources/Pictures/manifest.txt}"
icons="$("$here/icon-set.sh")/icons"
licence="$("$here/icon-set.sh")/LICENSE"

icon_body() {
  sed -e '1,/^>$/d' -e '/<\/svg>/d' -e '/stroke="none"/d' -e 's/^  /    /' "$1"
}

# name style/icon colour W H options...
write_icon() {
  local out=$1 icon=$2 colour=$3 w=$4 h=$5
  shift 5
  local stroke=2 circle="" ring="" field="" box="0,0,24,24" opt
  for opt in "$@"; do
    case $opt in
      stroke=*) stroke=${opt#stroke=} ;;
      circle=*) circle=${opt#circle=} ;;
      ring=*) ring=${opt#ring=} ;;
      field=*) field=${opt#field=} ;;
      box=*) box=${opt#box=} ;;
      *) echo "unknown option $opt for $out" >&2; exit 1 ;;
    esac
  done
  local file="$icons/${icon}.svg"
  [ -f "$file" ] || { echo "no icon $icon in the icon set (for $out)" >&2; exit 1; }
  local share=1
  [ -n "$circle" ] && share=0.6
  [ -n "$ring" ] && share=0.55
  [ -n "$field" ] && share=0.5
  local transform
  transform=$(awk -v w="$w" -v h="$h" -v k="$share" -v box="$box" 'BEGIN {
    split(box, b, ","); f = w * k / b[3]; if (h * k / b[4] < f) f = h * k / b[4];
    printf "translate(%.4g %.4g) scale(%.4g)", (w - b[3] * f) / 2 - b[1] * f, (h - b[4] * f) / 2 - b[2] * f, f }')
  local paint="fill=\"none\" stroke=\"$colour\" stroke-width=\"$stroke\" stroke-linecap=\"round\" stroke-linejoin=\"round\""
  [[ $icon == filled/* ]] && paint="fill=\"$colour\" stroke=\"none\""
  local short
  short=$(awk -v w="$w" -v h="$h" 'BEGIN { print (w < h ? w : h) }')
  {
    echo "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"$w\" height=\"$h\" viewBox=\"0 0 $w $h\">"
    [ -n "$circle" ] && awk -v w="$w" -v h="$h" -v s="$short" -v c="$circle" \
      'BEGIN { printf "  <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>\n", w / 2, h / 2, s / 2, c }'
    [ -n "$ring" ] && awk -v w="$w" -v h="$h" -v s="$short" -v c="$ring" \
      'BEGIN { printf "  <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"none\" stroke=\"%s\" stroke-width=\"%g\"/>\n", w / 2, h / 2, s / 2 - s / 20, c, s / 14 }'
    [ -n "$field" ] && awk -v w="$w" -v h="$h" -v s="$short" -v c="$field" \
      'BEGIN { printf "  <rect width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>\n", w, h, s / 12, c }'
    echo "  <!-- ${icon} from the icon set (MIT, see LICENSE-tabler-icons.txt) -->"
    echo "  <g transform=\"$transform\" $paint>"
    icon_body "$file"
    echo "  </g>"
    echo "</svg>"
  } > "$out"
}

folder="" count=0 missing=0
while read -r name source colour size rest; do
  [ -z "${name:-}" ] && continue
  [[ $name == \#* ]] && continue
  if [[ $name == \[*\] ]]; then
    folder="$root/${name:1:${#name}-2}"
    mkdir -p "$folder"
    cp "$licence" "$folder/LICENSE-tabler-icons.txt"
    continue
  fi
  [ -n "$folder" ] || { echo "$manifest: a picture before any [folder] line" >&2; exit 1; }
  if [ "$source" = drawing ]; then
    [ -f "$folder/$name.svg" ] || { echo "missing drawing $folder/$name.svg" >&2; missing=$((missing + 1)); }
    continue
  fi
  # shellcheck disable=SC2086  # the options are separate words
  write_icon "$folder/$name.svg" "${source#tabler:}" "$colour" "${size%x*}" "${size#*x}" $rest
  count=$((count + 1))
done < "$manifest"
echo "Wrote $count icons; $missing drawings missing"
[ "$missing" -eq 0 ]
