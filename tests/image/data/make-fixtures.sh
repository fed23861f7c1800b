#!/usr/bin/env bash
# Writes the BMP files that ImageMagick makes of the formats test's picture: every layout it
# offers. The output is committed; run again only to change the fixtures.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The test's picture, 5 x 3 pixels: pixel (x, y) has red L[(x + y) % 5], green L[y] and blue
# L[x], with L the levels that 5- and 6-bit channels hold exactly.
levels=(0 231 239 247 255)
{
    echo "P3 5 3 255"
    for ((y = 0; y < 3; ++y)); do
        for ((x = 0; x < 5; ++x)); do
            echo "${levels[(x + y) % 5]} ${levels[y]} ${levels[x]}"
        done
    done
} >"$work/picture.ppm"

convert "$work/picture.ppm" -type TrueColor BMP2:magick-os2.bmp
convert "$work/picture.ppm" -type TrueColor BMP3:magick-bmp3.bmp
convert "$work/picture.ppm" -type TrueColor BMP:magick-v5.bmp
# With an alpha channel ImageMagick writes 32-bit bit fields; half transparent, to show that
# the alpha is ignored.
convert "$work/picture.ppm" -alpha set -channel A -evaluate set 50% +channel BMP:magick-v5-alpha.bmp
convert "$work/picture.ppm" -define bmp:subtype=RGB565 BMP:magick-v5-565.bmp
convert "$work/picture.ppm" -define bmp:subtype=RGB555 BMP:magick-v5-555.bmp
