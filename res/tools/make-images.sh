#!/usr/bin/env bash
# Draws the window's skin images and the program icon with ImageMagick.
# The results are committed; run this again only after changing a drawing:
#   bash res/tools/make-images.sh
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
img=$here/image
ico=$here/icon
mkdir -p "$img" "$ico"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Write PNGs without time stamps so that a re-run gives the same bytes.
png_out() { # args... output
  local out=${@: -1}
  convert "${@:1:$#-1}" -strip -define png:exclude-chunks=date,time "PNG32:$out"
}

# Window shadow: a nine-patch frame with edges left 5, top 3, right 5, bottom 7.
# The window's panel covers the middle, so only the soft edge shows around it,
# a little heavier below than above.
png_out -size 40x40 xc:none \
  -fill 'rgba(0,0,0,0.55)' -draw 'roundrectangle 5,4,34,34,3,3' \
  -channel A -blur 0x2.2 +channel \
  "$img/shadow.png"

# Empty image for the one-state "skin_null" list.
png_out -size 4x4 xc:none "$img/null.png"

# Tip bubble: light body with a thin grey border and a tail at the bottom-left corner,
# so that a tip anchored by its bottom-left corner points at its spot.
# Nine-patch edges: left 30, top 7, right 9, bottom 17.
png_out -size 50x36 xc:none \
  -fill '#939598' -stroke none \
  -draw 'roundrectangle 0,0,49,23,5,5' -draw 'polygon 9,22 23,22 1,35' \
  -fill '#ffffff' \
  -draw 'roundrectangle 1,1,48,22,4,4' -draw 'polygon 10.5,21 21,21 3.5,32.5' \
  "$img/tip_bk.png"

# Program icon: a blue rounded square with a white upward arrow over a green bar
# (firmware going up), drawn as vectors at every size so that small sizes stay sharp.
sizes=(16 24 32 48 256)
parts=()
for n in "${sizes[@]}"; do
  s=$(awk "BEGIN{print $n/256}")
  png_out -size ${n}x${n} xc:none \
    -draw "scale $s,$s fill '#2e3570' roundrectangle 6,6,250,250,52,52" \
    -draw "scale $s,$s fill '#4a55a1' roundrectangle 20,20,236,236,40,40" \
    -draw "scale $s,$s fill '#ffffff' polygon 128,34 206,124 158,124 158,176 98,176 98,124 50,124" \
    -draw "scale $s,$s fill '#06b025' roundrectangle 56,196,200,226,8,8" \
    "$tmp/icon-$n.png"
  parts+=("$tmp/icon-$n.png")
done
convert "${parts[@]}" "$ico/varnhold.ico"
echo "images written to $img and $ico"
