#!/usr/bin/env bash
# Runs the preview tool on a launcher folder made here, one named case per call:
#   quarnpreview_test.sh TOOL CASE PNG_PIXELS
# The pictures are flat grey JPEGs from cjpeg (8 by 8 blocks at quality 100 decode exactly), so
# every pixel of the previews is known.
set -euo pipefail

tool=$1
case_name=$2
png_pixels=$3
# shellcheck source=tool_test_harness.sh
source "$(dirname "$0")/tool_test_harness.sh"


# grey_jpeg FILE WIDTH HEIGHT TOP [BOTTOM]: a flat grey picture, or one whose top and bottom
# halves differ (HEIGHT a multiple of 16, so that each half is whole blocks).
grey_jpeg() {
  local file=$1 w=$2 h=$3 top=$4 bottom=${5:-$4}
  {
    printf 'P6\n%d %d\n255\n' "$w" "$h"
    head -c $((w * h / 2 * 3)) /dev/zero | tr '\0' "\\$(printf %o "$top")"
    head -c $((w * (h - h / 2) * 3)) /dev/zero | tr '\0' "\\$(printf %o "$bottom")"
  } >"$work/picture.ppm"
  cjpeg -quality 100 -sample 1x1 "$work/picture.ppm" >"$file"
}

make_launcher_folder() {
  local dir=$1
  mkdir -p "$dir/res"
  grey_jpeg "$dir/res/fond_p01.jpg" 16 16 64 128
  grey_jpeg "$dir/res/btn_install.jpg" 8 8 192
  grey_jpeg "$dir/res/btn_install2.jpg" 8 8 240
  grey_jpeg "$dir/res/btn_apropos.jpg" 8 8 144
  grey_jpeg "$dir/res/btn_apropos2.jpg" 8 8 208
  grey_jpeg "$dir/res/btn_cata.jpg" 8 8 160
  grey_jpeg "$dir/res/btn_cata2.jpg" 8 8 224
  grey_jpeg "$dir/res/logiciel.jpg" 16 16 96
  grey_jpeg "$dir/res/about_fond.jpg" 8 8 48
  grey_jpeg "$dir/res/Site web_01.jpg" 8 8 80
  grey_jpeg "$dir/res/Site web_02.jpg" 8 8 88
  grey_jpeg "$dir/res/email_01.jpg" 8 8 112
  grey_jpeg "$dir/res/email_02.jpg" 8 8 120
  grey_jpeg "$dir/res/fermer_01.jpg" 8 8 176
  grey_jpeg "$dir/res/fermer_02.jpg" 8 8 184
}

png_dimension() { od -An -tu1 -j "$2" -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }

expect_png_size() {
  [ -f "$1" ] || fail "$(basename "$1") was not written"
  [ "$(od -An -tx1 -N8 "$1" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$(basename "$1") is not a PNG file"
  local w h
  w=$(png_dimension "$1" 16)
  h=$(png_dimension "$1" 20)
  [ "$w" -eq "$2" ] && [ "$h" -eq "$3" ] || fail "$(basename "$1") is ${w}x${h}, expected ${2}x${3}"
}

# expect_pixels PNG X,Y=RRGGBB...: the listed pixels of the picture.
expect_pixels() {
  local png=$1
  shift
  "$png_pixels" "$png" >"$work/pixels" || fail "cannot read $(basename "$png")"
  local point x y want got
  for point in "$@"; do
    x=${point%%,*}
    y=${point#*,}
    y=${y%%=*}
    want=${point#*=}
    got=$(awk -v x="$x" -v y="$y" 'NR == y + 1 { print $(x + 1) }' "$work/pixels")
    [ "$got" = "$want" ] || fail "$(basename "$png") at ($x, $y): expected $want, got '$got'"
  done
}

case "$case_name" in
  usage)
    run 2
    grep -qF "usage : quarnpreview" "$work/stderr" || fail "no usage text"
    run 2 only-one-argument
    ;;
  missing_folder)
    run 1 "$work/absent" "$work/out"
    expect_stderr "quarnpreview : le dossier $work/absent n'existe pas"
    [ ! -e "$work/out" ] || fail "an output folder was made for a missing launcher folder"
    ;;
  render)
    need_cjpeg
    make_launcher_folder "$work/lanceur"
    # The tool picks the offscreen driver itself.
    unset SDL_VIDEODRIVER
    run 0 "$work/lanceur" "$work/out"
    [ ! -s "$work/stderr" ] || fail "messages for a sound folder"
    for name in ecran ecran-installer ecran-catalogue ecran-apropos; do
      expect_png_size "$work/out/$name.png" 800 600
    done
    expect_png_size "$work/out/apropos.png" 400 307
    # Background halves stretched to 800 by 600; each button stretched into its rectangle,
    # right and bottom edges outside.
    expect_pixels "$work/out/ecran.png" 0,0=404040 799,299=404040 0,300=808080 799,599=808080 \
      376,427=c0c0c0 660,491=c0c0c0 661,491=808080 376,492=808080 \
      62,122=909090 220,182=909090 62,193=a0a0a0 220,253=a0a0a0 221,253=404040 \
      376,100=606060 660,384=606060 375,100=404040
    expect_pixels "$work/out/ecran-installer.png" 376,427=f0f0f0 660,491=f0f0f0 \
      62,122=909090 62,193=a0a0a0 0,0=404040
    expect_pixels "$work/out/ecran-catalogue.png" 62,193=e0e0e0 220,253=e0e0e0 \
      376,427=c0c0c0 62,122=909090
    expect_pixels "$work/out/ecran-apropos.png" 62,122=d0d0d0 220,182=d0d0d0 \
      62,193=a0a0a0 376,427=c0c0c0
    expect_pixels "$work/out/apropos.png" 0,0=303030 399,306=303030 172,200=303030 \
      213,166=505050 370,222=505050 14,166=707070 171,222=707070 68,225=b0b0b0 352,281=b0b0b0 \
      353,281=303030
    ;;
  broken_picture)
    need_cjpeg
    make_launcher_folder "$work/lanceur"
    echo "pas une image" >"$work/lanceur/res/btn_cata.jpg"
    rm "$work/lanceur/res/logiciel.jpg"
    run 0 "$work/lanceur" "$work/out"
    # Captioned with the launcher's name, as its own box would be.
    expect_stderr "QuarnInstall: Exception : "
    expect_pixels "$work/out/ecran.png" 376,427=c0c0c0 62,122=909090
    ;;
  unwritable)
    need_cjpeg
    make_launcher_folder "$work/lanceur"
    mkdir -p "$work/out/ecran.png"
    run 1 "$work/lanceur" "$work/out"
    expect_stderr "quarnpreview : impossible d'écrire $work/out/ecran.png"
    : >"$work/file"
    run 1 "$work/lanceur" "$work/file/out"
    expect_stderr "quarnpreview : impossible de créer le dossier"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "PASS [$case_name]"
