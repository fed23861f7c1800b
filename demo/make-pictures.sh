#!/usr/bin/env bash
# Draws the demo folder's pictures with ImageMagick. The pictures are committed, so running the
# demo needs neither this script nor ImageMagick; run it after changing a design.
set -euo pipefail
cd "$(dirname "$0")"
command -v convert >/dev/null || { echo "ImageMagick (convert) est requis : apt-get install imagemagick" >&2; exit 1; }
mkdir -p res

# The main screen's background: 800 by 600, what the launcher stretches over its client area.
convert -size 800x600 gradient:'#0b2a4a'-'#1d6fa5' \
  -fill white -pointsize 48 -gravity north -annotate +0+40 'Quarn Installeur 2003' \
  -pointsize 22 -annotate +0+110 'Démonstration du lanceur' \
  -strip -quality 90 res/fond_p01.jpg
