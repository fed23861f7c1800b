#!/usr/bin/env bash
# Draws the program's icons and writes them beside this script: program.ico (group 128, 32x32
# and 16x16) and window.ico (group 130, 32x32), 16 colours each. Needs ImageMagick; the .ico
# files are committed, so only whoever changes the drawing runs this.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The emblem is a disc whose dark rim and tail make a Q. Drawn pixel by pixel (no antialiasing)
# in the colours of the standard 16-colour palette, so that nothing is lost in the reduction.
navy='#000080' blue='#0000FF' silver='#C0C0C0' grey='#808080' white='#FFFFFF'
cyan='#00FFFF' yellow='#FFFF00'
hole='#FE01FE' # stands for the disc's centre hole until it is made transparent

convert -size 32x32 xc:none +antialias \
  -fill "$navy" -draw "circle 15.5,15.5 15.5,1.5" \
  -fill "$silver" -draw "circle 15.5,15.5 15.5,5" \
  -fill "$white" -draw "path 'M 15.5,15.5 L 8,6 A 11,11 0 0,1 14,4.5 Z'" \
  -fill "$cyan" -draw "path 'M 15.5,15.5 L 26,19 A 11,11 0 0,1 23.5,23.5 Z'" \
  -fill "$yellow" -draw "path 'M 15.5,15.5 L 5,12 A 11,11 0 0,1 6,9 Z'" \
  -fill "$grey" -draw "polygon 13,11 18,11 20,13 20,18 18,20 13,20 11,18 11,13" \
  -fill "$white" -draw "polygon 14,12 17,12 19,14 19,17 17,19 14,19 12,17 12,14" \
  -fill "$grey" -draw "rectangle 14,14 17,17" \
  -fill "$hole" -draw "rectangle 15,15 16,16" \
  -fill "$navy" -draw "polygon 19,23 23,19 31,27 31,31 27,31" \
  -fill "$blue" -draw "polygon 21,23 23,21 30,28 28,30" \
  -transparent "$hole" "$work/emblem32.png"

# At 16x16 a circle primitive loses the highlights, so they are set as single pixels.
convert -size 16x16 xc:none +antialias \
  -fill "$navy" -draw "circle 7.5,7.5 7.5,0.5" \
  -fill "$silver" -draw "circle 7.5,7.5 7.5,2.5" \
  -fill "$white" -draw "point 5,3 point 6,3 point 4,4 point 5,4" \
  -fill "$yellow" -draw "point 3,6 point 3,7" \
  -fill "$cyan" -draw "point 12,7 point 12,8" \
  -fill "$grey" -draw "rectangle 6,6 9,9" \
  -fill "$white" -draw "rectangle 7,7 8,8" \
  -fill "$navy" -draw "polygon 9,11 11,9 15,13 15,15 13,15" \
  -fill "$blue" -draw "line 11,11 14,14" \
  "$work/emblem16.png"

# With at most 16 colours ImageMagick writes BMP entries of 4 bits per pixel, transparency
# going to the AND mask.
convert "$work/emblem32.png" "$work/emblem16.png" +dither -colors 16 "$here/program.ico"
convert "$work/emblem32.png" +dither -colors 16 "$here/window.ico"

# check_icon FILE SIZE...: each ICONDIR entry has the given size, 16 colours and 4 bits per pixel.
check_icon() {
  local file=$1
  shift
  local -a bytes
  read -r -a bytes <<<"$(od -An -v -tu1 -N $((6 + 16 * $#)) "$file" | tr -s ' \n' ' ')"
  [ "${bytes[4]}" -eq $# ] || { echo "$file: ${bytes[4]} images, expected $#" >&2; exit 1; }
  local i=0 size
  for size in "$@"; do
    local e=$((6 + 16 * i))
    local width=${bytes[e]} colours=${bytes[e + 2]} bits=$((bytes[e + 6] + 256 * bytes[e + 7]))
    if [ "$width" -ne "$size" ] || [ "$colours" -ne 16 ] || [ "$bits" -ne 4 ]; then
      echo "$file: image $i is ${width} wide, $colours colours, $bits bits per pixel" >&2
      exit 1
    fi
    i=$((i + 1))
  done
  identify "$file"
}
check_icon "$here/program.ico" 32 16
check_icon "$here/window.ico" 32
