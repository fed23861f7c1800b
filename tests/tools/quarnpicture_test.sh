#!/usr/bin/env bash
# Runs the picture tool on pictures made here, one named case per call:
#   quarnpicture_test.sh TOOL CASE PNG_PIXELS
# PNG_PIXELS prints a PNG's pixels as hex, one line per row.
# JPEG pictures come from cjpeg; BMP files are written byte by byte.
set -euo pipefail

tool=$1
case_name=$2
png_pixels=${3:-}
# shellcheck source=tool_test_harness.sh
source "$(dirname "$0")/tool_test_harness.sh"

expect_stdout() { grep -qxF -- "$1" "$work/stdout" || fail "stdout lacks line '$1'"; }
expect_no_stderr() { ! grep -qF -- "$1" "$work/stderr" || fail "stderr has '$1'"; }
expect_size() {
  local size
  size=$(wc -c <"$1")
  [ "$size" -eq "$2" ] || fail "$(basename "$1"): expected $2 bytes, got $size"
}

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }

# A 2 by 2, 24-bit BMP with its image size filled in, as COXDIB writes it back.
write_bmp() {
  {
    printf 'BM'; le32 70; le32 0; le32 54
    le32 40; le32 2; le32 2; le16 1; le16 24; le32 0; le32 16; le32 2835; le32 2835; le32 0; le32 0
    printf '\x00\x00\xff\xff\xff\xff\x00\x00'    # bottom row: red, white, padding
    printf '\xff\x00\x00\x00\xff\x00\x00\x00'    # top row: blue, green, padding
  } >"$1"
}

# A width by height picture as PPM (colour) or PGM (grey).
write_ppm() {
  local w=$1 h=$2
  { printf 'P6\n%d %d\n255\n' "$w" "$h"; head -c $((w * h * 3)) /dev/zero | tr '\0' '\200'; } >"$3"
}
write_pgm() {
  local w=$1 h=$2
  { printf 'P5\n%d %d\n255\n' "$w" "$h"; head -c $((w * h)) /dev/zero | tr '\0' '\100'; } >"$3"
}

# expect_pixels PNG ROW...: the PNG's rows from the top, each as space-separated RRGGBB.
expect_pixels() {
  local png=$1
  shift
  local got
  got=$("$png_pixels" "$png") || fail "cannot read $(basename "$png")"
  [ "$got" = "$(printf '%s\n' "$@")" ] || fail "$(basename "$png") pixels:"$'\n'"$got"$'\n'"expected:"$'\n'"$(printf '%s\n' "$@")"
}

png_dimension() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }

case "$case_name" in
  usage)
    run 2
    expect_stderr "usage : quarnpicture"
    run 2 only-one-argument.bmp
    run 2 --paint 0x4 "$work/p.png" a.bmp b.bmp
    expect_stderr "usage : quarnpicture"
    run 2 --paint 4 "$work/p.png" a.bmp b.bmp
    ;;
  bmp_roundtrip)
    write_bmp "$work/in.BMP"
    run 0 "$work/in.BMP" "$work/out.bmp"
    expect_stdout "2 x 2 pixels, 24 bits par pixel"
    cmp "$work/in.BMP" "$work/out.bmp" || fail "written bitmap differs from the original"
    cp "$work/in.BMP" "$work/in.dib"
    run 0 "$work/in.dib" "$work/out2.bmp"
    cmp "$work/in.BMP" "$work/out2.bmp" || fail ".dib read differently"
    ;;
  jpeg_colour)
    need_cjpeg
    write_ppm 101 3 "$work/in.ppm"
    cjpeg -quality 95 "$work/in.ppm" >"$work/in.jpg"
    run 0 "$work/in.jpg" "$work/out.bmp"
    expect_stdout "101 x 3 pixels, 24 bits par pixel"
    expect_size "$work/out.bmp" $((54 + 304 * 3))
    [ "$(head -c 2 "$work/out.bmp")" = BM ] || fail "out.bmp is not a BMP file"
    ;;
  jpeg_gray)
    need_cjpeg
    write_pgm 9 5 "$work/in.pgm"
    cjpeg -grayscale "$work/in.pgm" >"$work/in.Jpg"
    run 0 "$work/in.Jpg" "$work/out.bmp"
    expect_stdout "9 x 5 pixels, 8 bits par pixel"
    expect_size "$work/out.bmp" $((1078 + 12 * 5))
    ;;
  not_jpeg)
    echo "pas une image" >"$work/faux.JPG"
    run 1 "$work/faux.JPG" "$work/out.bmp"
    expect_stderr "quarnpicture: Exception : "
    expect_stderr "n'a pas pu être lue"
    [ ! -s "$work/out.bmp" ] || fail "a bitmap was written for an unreadable picture"
    ;;
  text_bmp)
    echo "pas une image" >"$work/faux.BMP"
    run 1 "$work/faux.BMP" "$work/out.bmp"
    expect_stderr "n'a pas pu être lue"
    expect_no_stderr "Exception"
    ;;
  missing)
    run 1 "$work/absent.jpg" "$work/out.bmp"
    expect_stderr "aucune image"
    expect_no_stderr "Exception"
    ;;
  unknown_extension)
    write_bmp "$work/in.jpeg"
    run 1 "$work/in.jpeg" "$work/out.bmp"
    expect_stderr "aucune image"
    ;;
  paint)
    write_bmp "$work/in.bmp"
    run 0 --paint 6x4 "$work/out.png" "$work/in.bmp" "$work/out.bmp"
    expect_stdout "2 x 2 pixels, 24 bits par pixel"
    [ "$(od -An -tx1 -N8 "$work/out.png" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "not a PNG file"
    [ "$(png_dimension "$work/out.png" 16)" -eq 6 ] || fail "PNG width is not 6"
    [ "$(png_dimension "$work/out.png" 20)" -eq 4 ] || fail "PNG height is not 4"
    cmp "$work/in.bmp" "$work/out.bmp" || fail "written bitmap differs from the original"
    # Top row blue and green, bottom row red and white, stretched three times across, twice down.
    expect_pixels "$work/out.png" \
      "0000ff 0000ff 0000ff 00ff00 00ff00 00ff00" "0000ff 0000ff 0000ff 00ff00 00ff00 00ff00" \
      "ff0000 ff0000 ff0000 ffffff ffffff ffffff" "ff0000 ff0000 ff0000 ffffff ffffff ffffff"
    run 0 --paint 2x2 "$work/same.png" "$work/in.bmp" "$work/out.bmp"
    expect_pixels "$work/same.png" "0000ff 00ff00" "ff0000 ffffff"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "PASS [$case_name]"
