#!/usr/bin/env bash
# Draws vscroll.png, the gallery's vertical scroll-bar image, with ImageMagick: four state columns
# (normal, hover, pushed, disabled) 10 pixels wide; the thumb in the upper 30 rows, the rail in
# the lower 30. The result is committed; run again only after changing the drawing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
thumb=('#8a8a8a' '#b4b4b4' '#6bbdee' '#505050')
rail=('#2a2a2a' '#343434' '#3c3c3c' '#1c1c1c')
args=()
for c in 0 1 2 3; do
  x0=$((c * 10)); x1=$((x0 + 9))
  args+=(-fill "${thumb[$c]}" -draw "roundrectangle $((x0 + 1)),1 $((x1 - 1)),28 3,3")
  args+=(-fill "${rail[$c]}" -draw "rectangle $x0,30 $x1,59")
done
convert -size 40x60 xc:none "${args[@]}" -strip -define png:exclude-chunks=date,time "PNG32:$here/vscroll.png"
