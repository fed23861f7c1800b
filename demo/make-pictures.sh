#!/usr/bin/env bash
# Draws the demo folder's fifteen pictures into res/ as baseline JPEGs: the main screen of
# "Quarn Atelier 2003" with its buttons and product box, and the About dialog with its buttons.
# The pictures are committed, so running the demo needs neither this script nor its tools; run it
# after changing a design. Needs Debian's ImageMagick (imagemagick) and the DejaVu Sans fonts
# (fonts-dejavu-core). Each button is drawn over its own piece of the background, so its rounded
# corners blend in wherever the launcher paints it.
set -euo pipefail
cd "$(dirname "$0")"

# Debian's convert first: another one may come earlier in PATH.
IM=/usr/bin/convert
[ -x "$IM" ] || IM=$(command -v convert || true)
if [ -z "$IM" ] || ! "$IM" -version 2>/dev/null | grep -q ImageMagick; then
  echo "ImageMagick est requis : apt-get install imagemagick" >&2
  exit 1
fi
if ! "$IM" -list font | grep -q 'Font: DejaVu-Sans-Bold$'; then
  echo "Les polices DejaVu Sans sont requises : apt-get install fonts-dejavu-core" >&2
  exit 1
fi

SANS=DejaVu-Sans
BOLD=DejaVu-Sans-Bold

# The palette: night blue screen, steel-blue secondary buttons, orange for the main action.
NAVY_TOP='#1d4a74'
NAVY_BOTTOM='#0a1a2c'
SOFT='#c6d6e6'
ORANGE='#f59a2f'
ORANGE_DARK='#c8650e'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p res

# save FILE: the last image as a baseline colour JPEG, without metadata; full-resolution
# colour keeps small text sharp.
save() {
  "$IM" "$work/$1.png" -strip -type TrueColor -interlace none -sampling-factor 1x1 \
    -quality 92 "res/$1"
}

# The product emblem, on a transparent 256 by 256 square: three overlapping inks (cyan disc,
# magenta square, yellow triangle) crossed by a drawn curve with its anchor points.
"$IM" -size 256x256 xc:none \
  \( -size 256x256 xc:none -fill '#22a8d8' -draw 'circle 104,104 104,28' \) -compose over -composite \
  \( -size 256x256 xc:none -fill '#d8336f' -draw 'roundrectangle 110,96 222,208 10,10' \) \
  -compose multiply -composite \
  \( -size 256x256 xc:none -fill '#f6c21c' -draw 'polygon 40,226 110,104 180,226' \) \
  -compose multiply -composite \
  -compose over -fill none -stroke '#102a44' -strokewidth 7 \
  -draw "path 'M 26,196 C 80,40 180,250 234,60'" \
  -strokewidth 4 -draw 'line 26,196 70,80' -draw 'line 234,60 190,176' \
  -stroke '#102a44' -strokewidth 3 -fill white \
  -draw 'rectangle 16,186 36,206' -draw 'rectangle 224,50 244,70' \
  -fill '#102a44' -stroke none -draw 'circle 70,80 70,71' -draw 'circle 190,176 190,167' \
  "$work/emblem.png"

# The screen's ground: night-blue gradient with a soft light behind the product box.
ground() { # WIDTH HEIGHT GLOW_X GLOW_Y GLOW_RADIUS OUT
  "$IM" -size "$1x$2" gradient:"$NAVY_TOP"-"$NAVY_BOTTOM" \
    \( -size "$1x$2" xc:black -fill '#3f7fb8' -draw "circle $3,$4 $3,$(($4 - $5))" -blur 0x60 \) \
    -compose screen -composite "$6"
}

# ---------------------------------------------------------------------------------------------
# Main screen, 800 by 600: About 62,122-221,183; Catalogue 62,193-221,254; product box
# 376,100-661,385; Install 376,427-661,492.

ground 800 600 518 250 190 "$work/ground.png"
"$IM" "$work/ground.png" \
  -fill none -stroke '#ffffff38' -strokewidth 2 \
  -draw "path 'M -20,560 C 0,530 15,502 50,490 C 120,466 160,530 250,520 C 295,515 320,480 340,462'" \
  -strokewidth 1 -stroke '#ffffff40' -draw 'line 15,502 120,466' -draw 'line 160,530 295,515' \
  -fill '#ffffff50' -stroke none -draw 'circle 15,502 15,499' -draw 'circle 120,466 120,463' \
  -draw 'circle 160,530 160,527' -draw 'circle 295,515 295,512' \
  -fill '#ffffff70' -draw 'rectangle 46,486 54,494' -draw 'rectangle 246,516 254,524' \
  -draw 'rectangle 336,458 344,466' \
  \( -background none -fill white -font "$BOLD" -pointsize 42 label:'Quarn Atelier ' \
     -fill "$ORANGE" label:'2003' +append \) -gravity northwest -geometry +58+20 -composite \
  -font "$SANS" -pointsize 16 -fill "$SOFT" -annotate +62+76 'Le dessin et la mise en page réunis.' \
  -fill '#ffffff12' -stroke '#ffffff2a' -strokewidth 1 \
  -draw 'roundrectangle 48.5,108.5 234.5,267.5 12,12' \
  -stroke none -fill "$ORANGE" -font "$BOLD" -pointsize 14 -annotate +62+296 'POINTS FORTS' \
  -draw 'rectangle 62,318 68,324' -draw 'rectangle 62,344 68,350' \
  -draw 'rectangle 62,370 68,376' -draw 'rectangle 62,396 68,402' \
  -fill white -font "$SANS" -pointsize 14 \
  -annotate +78+313 'Dessin vectoriel précis' -annotate +78+339 'Mise en page multi-pages' \
  -annotate +78+365 'Typographie soignée' -annotate +78+391 'Export PDF, EPS et TIFF' \
  -fill "$SOFT" -font "$SANS" -pointsize 12 -gravity north \
  -annotate +118+502 'Installe Quarn Atelier 2003 sur votre ordinateur' \
  -gravity northwest -stroke '#ffffff30' -draw 'line 62,556 738,556' -stroke none \
  -fill "$SOFT" -annotate +62+566 '© 2003 Quarn Logiciels. Tous droits réservés.' \
  -gravity northeast -annotate +62+566 'www.quarn-logiciels.example' \
  "$work/fond_p01.jpg.png"
save fond_p01.jpg

# An icon for a button, white on transparent, 28 by 28.
"$IM" -size 28x28 xc:none -fill none -stroke white -strokewidth 2.5 -draw 'circle 14,14 14,2.5' \
  -stroke none -fill white -draw 'circle 14,8.5 14,6.6' -draw 'roundrectangle 12,12 16,21 1,1' \
  "$work/icon-about.png"
"$IM" -size 28x28 xc:none -fill '#ffffff40' -stroke white -strokewidth 2 \
  -draw 'stroke-linejoin round polygon 2,6 13,8 13,24 2,22' -draw 'stroke-linejoin round polygon 26,6 15,8 15,24 26,22' "$work/icon-cata.png"
"$IM" -size 28x28 xc:none -fill none -stroke white -strokewidth 2.5 \
  -draw 'circle 14,14 14,2.5' -strokewidth 2 -draw 'ellipse 14,14 5,11.5 0,360' \
  -draw 'line 2.5,14 25.5,14' -draw 'line 4.5,8 23.5,8' -draw 'line 4.5,20 23.5,20' \
  "$work/icon-web.png"
"$IM" -size 28x28 xc:none -fill none -stroke white -strokewidth 2.5 \
  -draw 'roundrectangle 2,6 26,22 2,2' -strokewidth 2 -draw 'stroke-linejoin round polyline 3,7 14,16 25,7' \
  "$work/icon-mail.png"
"$IM" -size 34x34 xc:none -fill white -stroke none \
  -draw 'polygon 12,2 22,2 22,13 28,13 17,24 6,13 12,13' \
  -fill none -stroke white -strokewidth 2.5 \
  -draw 'stroke-linejoin round polyline 3,21 3,31 31,31 31,21' "$work/icon-install.png"

# button GROUND X Y WIDTH HEIGHT STYLE STATE POINTSIZE LABEL ICON OUT: a rounded button drawn
# over the piece of GROUND it covers. STYLE is orange or steel; the pressed STATE is darker,
# its face shaded from the top left as if pushed in, and its label moved down and right.
button() {
  local ground=$1 x=$2 y=$3 w=$4 h=$5 style=$6 state=$7 size=$8 label=$9 icon=${10} out=${11}
  local top bottom edge r=9 dx=0 dy=0 light='#ffffff70' shade='none'
  if [ "$style" = orange ]; then
    top='#ffb24e' bottom="$ORANGE_DARK" edge='#7a3a06'
  else
    top='#4f8cc0' bottom='#22507c' edge='#0b2036'
  fi
  if [ "$state" = pressed ]; then
    if [ "$style" = orange ]; then top='#b85a0a' bottom='#e5861f'; else top='#1b4269' bottom='#3a73a6'; fi
    light='none' shade='#00000060' dx=1 dy=2
  fi
  local content="$work/content.png"
  if [ -n "$icon" ]; then
    "$IM" -background none "$work/$icon" -size 10x1 xc:none +size \
      -fill white -font "$BOLD" -pointsize "$size" label:"$label" -gravity center +append \
      "$content"
  else
    "$IM" -background none -fill white -font "$BOLD" -pointsize "$size" label:"$label" "$content"
  fi
  "$IM" "$ground" -crop "${w}x${h}+${x}+${y}" +repage \
    \( -size "${w}x${h}" gradient:"$top"-"$bottom" \) \
    \( -size "${w}x${h}" xc:black -fill white -draw "roundrectangle 1,1 $((w - 2)),$((h - 2)) $r,$r" \) \
    -compose over -composite \
    \( -size "${w}x${h}" xc:none -fill none -stroke "$shade" -strokewidth 3 \
       -draw "roundrectangle 2.5,2.5 $((w + 6)),$((h + 6)) $r,$r" -blur 0x1.5 \
       \( -size "${w}x${h}" xc:none -fill white -draw "roundrectangle 1,1 $((w - 2)),$((h - 2)) $r,$r" \) \
       -compose dst_in -composite \) -compose over -composite \
    -fill none -stroke "$light" -strokewidth 1 -draw "line $((r + 1)),2.5 $((w - r - 2)),2.5" \
    -stroke "$edge" -draw "roundrectangle 1.5,1.5 $((w - 2)).5,$((h - 2)).5 $r,$r" -stroke none \
    \( "$content" -fill black -colorize 100 -channel A -evaluate multiply 0.45 +channel \) -gravity center \
    -geometry "+$((dx + 1))+$((dy + 1))" -composite \
    "$content" -geometry "+${dx}+${dy}" -composite \
    "$out"
}

for state in normal pressed; do
  suffix=''
  [ "$state" = pressed ] && suffix=2
  button "$work/fond_p01.jpg.png" 376 427 285 65 orange "$state" 24 'Installer' icon-install.png \
    "$work/btn_install$suffix.jpg.png"
  button "$work/fond_p01.jpg.png" 62 122 159 61 steel "$state" 16 'À propos' icon-about.png \
    "$work/btn_apropos$suffix.jpg.png"
  button "$work/fond_p01.jpg.png" 62 193 159 61 steel "$state" 16 'Catalogue' icon-cata.png \
    "$work/btn_cata$suffix.jpg.png"
  save "btn_install$suffix.jpg"
  save "btn_apropos$suffix.jpg"
  save "btn_cata$suffix.jpg"
done

# The product box, 285 by 285, seen from the front right: the front carries the emblem and the
# name, the side the name again, upright; a soft shadow grounds it.
"$IM" -size 138x206 gradient:'#ffffff'-'#dfe8f1' \
  \( "$work/emblem.png" -resize 104x104 \) -gravity north -geometry +0+16 -composite \
  -fill '#163a5c' -draw 'rectangle 0,132 138,206' -fill "$ORANGE" -draw 'rectangle 0,128 138,132' \
  -fill '#163a5c' -font "$BOLD" -pointsize 9 -gravity north -annotate +0+4 'QUARN LOGICIELS' \
  -fill white -font "$BOLD" -pointsize 22 -annotate +0+138 'Atelier' \
  -fill "$ORANGE" -pointsize 18 -annotate +0+166 '2003' \
  -fill "$SOFT" -font "$SANS" -pointsize 8 -annotate +0+191 'Dessin et mise en page' \
  "$work/box-front.png"
"$IM" -size 206x34 xc:'#102b45' -fill "$ORANGE" -draw 'rectangle 0,0 206,3' \
  -fill white -font "$BOLD" -pointsize 12 -gravity center -annotate +0+2 'QUARN ATELIER 2003' \
  -rotate 90 "$work/box-side.png"
"$IM" "$work/fond_p01.jpg.png" -crop 285x285+376+100 +repage \
  \( -size 285x285 xc:none -fill '#000000a0' -draw 'ellipse 150,262 100,10 0,360' -blur 0x8 \) \
  -compose over -composite \
  \( "$work/box-side.png" -brightness-contrast -10x0 -alpha set -virtual-pixel transparent \
     -define distort:viewport=285x285+0+0 \
     -distort Perspective '0,0 200,52  33,0 234,30  33,205 234,234  0,205 200,258' \) \
  -composite \
  \( -size 285x285 xc:none -fill '#eef3f8' -stroke '#b9c8d6' -strokewidth 1 \
     -draw 'polygon 62,52 96,30 234,30 200,52' \) -composite \
  "$work/box-front.png" -geometry +62+52 -composite \
  -fill none -stroke '#ffffff90' -strokewidth 1 -draw 'line 200.5,52 200.5,258' \
  "$work/logiciel.jpg.png"
save logiciel.jpg

# ---------------------------------------------------------------------------------------------
# About dialog, 400 by 307: e-mail 14,166-172,223; web site 213,166-371,223; close 68,225-353,282.

ground 400 307 200 80 120 "$work/about-ground.png"
"$IM" "$work/about-ground.png" \
  \( "$work/emblem.png" -resize 76x76 \) -gravity northwest -geometry +22+22 -composite \
  \( -background none -fill white -font "$BOLD" -pointsize 22 label:'Quarn Atelier ' \
     -fill "$ORANGE" label:'2003' +append \) -geometry +112+24 -composite \
  -font "$SANS" -pointsize 13 -fill "$SOFT" -annotate +114+58 'Version 2003' \
  -annotate +114+78 '© 2003 Quarn Logiciels' \
  -stroke "$ORANGE" -strokewidth 1 -draw 'line 22,112 378,112' -stroke none \
  -fill white -pointsize 12 \
  -annotate +22+122 'Site web : www.quarn-logiciels.example' \
  -annotate +22+141 'E-mail : info@quarn-logiciels.example' \
  "$work/about_fond.jpg.png"
save about_fond.jpg

for state in normal pressed; do
  n=01
  [ "$state" = pressed ] && n=02
  button "$work/about_fond.jpg.png" 213 166 158 57 steel "$state" 16 'Site web' icon-web.png \
    "$work/Site web_$n.jpg.png"
  button "$work/about_fond.jpg.png" 14 166 158 57 steel "$state" 16 'E-mail' icon-mail.png \
    "$work/email_$n.jpg.png"
  button "$work/about_fond.jpg.png" 68 225 285 57 orange "$state" 20 'Fermer' '' \
    "$work/fermer_$n.jpg.png"
  save "Site web_$n.jpg"
  save "email_$n.jpg"
  save "fermer_$n.jpg"
done
