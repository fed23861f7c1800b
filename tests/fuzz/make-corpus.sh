#!/usr/bin/env bash
# Makes the seed corpora of the fuzz targets: small valid files of each kind and damaged copies
# of them. The output is committed; run again only to change the seeds.
set -euo pipefail
cd "$(dirname "$0")"
out=corpus
rm -rf "$out"
mkdir -p "$out"/{fuzz_dib_read,fuzz_bmp_stream,fuzz_jpeg_convert,fuzz_profile,fuzz_paths,fuzz_chm_archive}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fixed seed, so that every run writes the same bytes; 9 x 7 pixels of some 60 colours.
picture=(-seed 7 -size 9x7 plasma:)

# BMP files: the layouts and depths the readers meet, then damaged copies.
convert "${picture[@]}" -type TrueColor bmp3:"$work/rgb24.bmp"
convert "${picture[@]}" -type Palette -compress None bmp3:"$work/pal8.bmp"
convert "${picture[@]}" -type Palette -compress RLE bmp3:"$work/rle8.bmp"
convert "${picture[@]}" -type Bilevel bmp3:"$work/mono1.bmp"
convert "${picture[@]}" -colors 12 -type Palette bmp3:"$work/pal4.bmp"
convert "${picture[@]}" -type TrueColor bmp2:"$work/os2-rgb24.bmp"
convert "${picture[@]}" -type Palette bmp2:"$work/os2-pal8.bmp"
convert "${picture[@]}" -type TrueColorAlpha -define bmp:format=bmp4 bmp:"$work/v4-rgb32.bmp"
convert "${picture[@]}" -type TrueColor -define bmp:format=bmp4 bmp:"$work/v4-rgb24.bmp"
convert -size 1x1 xc:white -type TrueColor bmp3:"$work/one-pixel.bmp"
for f in "$work"/*.bmp; do
    name=$(basename "$f" .bmp)
    cp "$f" "$out/fuzz_dib_read/$name.bmp"
    cp "$f" "$out/fuzz_bmp_stream/$name.bmp"
done
# The layouts only the bitmap class reads: bit fields in a version 5 header (ImageMagick's
# default with alpha, 5-6-5 and 5-5-5), and the 52-, 56- and 64-byte headers made from the
# 40-byte one by lengthening it.
convert "${picture[@]}" -type TrueColorAlpha bmp:"$work/v5-alpha32.bmp"
convert "${picture[@]}" -define bmp:subtype=RGB565 bmp:"$work/v5-565.bmp"
convert "${picture[@]}" -define bmp:subtype=RGB555 bmp:"$work/v5-555.bmp"
le32() { local b; for b in 0 8 16 24; do printf '%b' "\\x$(printf %02x $((($1 >> b) & 255)))"; done; }
lengthen_header() { # source, new header size, target
    local f=$1 n=$2 extra=$(($2 - 40)) size offset
    size=$(stat -c %s "$f")
    offset=$(od -An -tu4 -j10 -N4 "$f" | tr -d ' ')
    { printf 'BM'; le32 $((size + extra)); head -c 10 "$f" | tail -c 4
      le32 $((offset + extra)); le32 "$n"; head -c 54 "$f" | tail -c 36
      head -c "$extra" /dev/zero; tail -c +55 "$f"; } >"$3"
}
lengthen_header "$work/rgb24.bmp" 52 "$work/h52-rgb24.bmp"
lengthen_header "$work/rgb24.bmp" 56 "$work/h56-rgb24.bmp"
lengthen_header "$work/rgb24.bmp" 64 "$work/os2v2-rgb24.bmp"
lengthen_header "$work/pal8.bmp" 64 "$work/os2v2-pal8.bmp"
for f in v5-alpha32 v5-565 v5-555 h52-rgb24 h56-rgb24 os2v2-rgb24 os2v2-pal8; do
    cp "$work/$f.bmp" "$out/fuzz_dib_read/$f.bmp"
done

damage_bmp() { # source, target folder
    local f=$1 dir=$2 name
    name=$(basename "$f" .bmp)
    head -c 60 "$f" >"$dir/$name-cut-header.bmp"
    head -c $(($(stat -c %s "$f") - 5)) "$f" >"$dir/$name-cut-pixels.bmp"
    # Height negated (top-down), width huge, bit count 16, offset past the end.
    { head -c 22 "$f"; printf '\xfb\xff\xff\xff'; tail -c +27 "$f"; } >"$dir/$name-top-down.bmp"
    { head -c 18 "$f"; printf '\xff\xff\x00\x00'; tail -c +23 "$f"; } >"$dir/$name-wide.bmp"
    { head -c 10 "$f"; printf '\xff\xff\x00\x00'; tail -c +15 "$f"; } >"$dir/$name-far-offset.bmp"
}
for dir in "$out/fuzz_dib_read" "$out/fuzz_bmp_stream"; do
    damage_bmp "$work/rgb24.bmp" "$dir"
    damage_bmp "$work/pal8.bmp" "$dir"
    damage_bmp "$work/os2-pal8.bmp" "$dir"
    damage_bmp "$work/rle8.bmp" "$dir"
    if [ "$dir" = "$out/fuzz_dib_read" ]; then damage_bmp "$work/v5-alpha32.bmp" "$dir"; fi
    printf 'BM' >"$dir/signature-only.bmp"
    printf 'BA\x3e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00' >"$dir/bad-signature.bmp"
done

# JPEG files: baseline, progressive, gray, restart markers, arithmetic, 4:4:4, CMYK, damaged.
convert "${picture[@]}" -depth 8 ppm:"$work/p.ppm"
convert "${picture[@]}" -depth 8 -colorspace Gray pgm:"$work/p.pgm"
jpg=$out/fuzz_jpeg_convert
cjpeg -quality 75 "$work/p.ppm" >"$jpg/baseline.jpg"
cjpeg -progressive "$work/p.ppm" >"$jpg/progressive.jpg"
cjpeg -grayscale "$work/p.pgm" >"$jpg/gray.jpg"
cjpeg -restart 1 "$work/p.ppm" >"$jpg/restart.jpg"
cjpeg -arithmetic "$work/p.ppm" >"$jpg/arithmetic.jpg"
cjpeg -sample 1x1 -optimize "$work/p.ppm" >"$jpg/full-chroma.jpg"
cjpeg -scale 1/2 "$work/p.ppm" >"$jpg/scaled.jpg" 2>/dev/null || true
convert "${picture[@]}" -colorspace CMYK -quality 75 -strip jpg:"$jpg/cmyk.jpg"
head -c 200 "$jpg/baseline.jpg" >"$jpg/cut-in-scan.jpg"
head -c 40 "$jpg/baseline.jpg" >"$jpg/cut-in-tables.jpg"
head -c 2 "$jpg/baseline.jpg" >"$jpg/soi-only.jpg"
printf '\xff\xd8\xff\xd9' >"$jpg/no-image.jpg"
printf 'BM not a jpeg' >"$jpg/not-jpeg.jpg"
: >"$jpg/empty.jpg"
{ head -c 300 "$jpg/progressive.jpg"; printf '\xff\xd9'; } >"$jpg/progressive-cut.jpg"
cp "$out/fuzz_dib_read/rgb24.bmp" "$jpg/bmp-inside.jpg"

# List files. Input: flags (1 NULL section, 2 NULL key, 4 NULL default), buffer size, then
# section and key, each a length byte and the name, then the file itself.
byte() { printf '%b' "\\x$(printf %02x "$1")"; }
profile() { # name, flags, size, section, key, file text
    local name=$1 flags=$2 size=$3 section=$4 key=$5 text=$6
    { byte "$flags"; byte "$size"
      byte ${#section}; printf '%s' "$section"
      byte ${#key}; printf '%s' "$key"
      printf '%b' "$text"; } >"$out/fuzz_profile/$name"
}
list='[Param]\r\nNomSetup=setup\\install.exe\r\n'
profile value 0 200 Param NomSetup "$list"
profile case 0 200 pARAM nomsetup "$list"
profile cut 0 4 Param NomSetup "$list"
profile one-byte 0 1 Param NomSetup "$list"
profile missing-key 0 100 Param Autre "$list"
profile no-default 4 100 Param Autre "$list"
profile sections 1 100 '' '' '[Param]\nA=1\n[Autre]\nB=2\n[]\nC=3\n'
profile sections-cut 1 6 '' '' '[Param]\nA=1\n[Autre]\nB=2\n'
profile keys 2 100 Param '' '[Param]\nA=1\n B = 2 \n;C=3\nD\n=E\n'
profile keys-cut 2 3 Param '' '[Param]\nAlpha=1\nBeta=2\n'
profile quotes 0 100 s k '[s]\nk="  quoted  "\nk=second\n'
profile single-quote 0 100 s k "[s]\\nk='\\n"
profile bom 0 100 s k '\xef\xbb\xbf[s]\r\nk=v\r\n'
profile before-header 0 100 '' k 'k=v\n[s]\nk=w\n'
profile repeated 0 100 s k '[s]\n[s]\nk=later\n[S]\nk=last\n'
profile unclosed 0 100 s k '[s\nk=v\n[s]]\nk=w\n'
profile no-newline 0 100 s k '[s]\nk=v'
profile empty-file 0 100 s k ''
# Notepad's "Unicode" (UTF-16LE after its mark) with a non-ASCII character and a surrogate pair;
# UTF-16BE with a lone surrogate; NUL bytes inside a value and a key.
profile utf16le 0 100 Param NomSetup '\xff\xfe[\0P\0a\0r\0a\0m\0]\0\r\0\n\0N\0o\0m\0S\0e\0t\0u\0p\0=\0\xe9\0\x3d\xd8\0\xde\r\0\n\0'
profile utf16be-keys 2 100 s '' '\xfe\xff\0[\0s\0]\0\n\0k\0=\0v\0\r\0\0\0l\0=\xd8\0'
profile nul 0 100 s k '[s]\nk=a\0b\nk\0x=c\n'

# Paths: folder and name split at the first NUL.
path() { printf '%b' "$2" >"$out/fuzz_paths/$1"; }
path plain 'C:\\Launcher\\launcher.exe\0res\\fond_p01.jpg'
path root 'C:\\launcher.exe\0a.txt'
path no-drive 'res\\logiciel.jpg\0x'
path dotted-folder 'C:\\a.b\\file\0'
path double-ext 'x.tar.gz\0y'
path slash-folder 'C:/x/\0a.txt'
path empty '\0a.txt'
path dots '...\0..'
path drive-only 'C:\0D:'
path unc '\\\\server\\share\\f.jpg\0name.ext'
printf 'C:\\%0259d.jpg\0n' 0 >"$out/fuzz_paths/max-path"
printf 'C:\\%0300d\\f.ext\0n' 0 >"$out/fuzz_paths/too-long"
# Compiled help files: small ones from chmcmd (fp-utils), compressed as a compiler writes them,
# then damaged copies and the hostile directories make-chm-seeds.cpp builds byte by byte.
chm=$out/fuzz_chm_archive
mkdir -p "$work/help/pages"
printf '<html><body><h1>Accueil</h1><a href="pages/a.htm#fin">a</a></body></html>\n' \
    >"$work/help/index.htm"
printf '<html><body><p id="fin">Page A</p></body></html>\n' >"$work/help/pages/a.htm"
printf '<ul><li><object type="text/sitemap"><param name="Name" value="A">%s\n' \
    '<param name="Local" value="pages/a.htm"></object></ul>' >"$work/help/toc.hhc"
help_project() { # name, options
    printf '[OPTIONS]\nCompatibility=1.1 or later\nCompiled file=%s.chm\n%sTitle=Essai\n\n' "$1" "$2"
    printf '[FILES]\nindex.htm\npages/a.htm\n'
}
help_project topic 'Contents file=toc.hhc\nDefault topic=pages/a.htm\n' >"$work/help/topic.hhp"
help_project plain '' >"$work/help/plain.hhp"
for name in topic plain; do
    (cd "$work/help" && chmcmd "$name.hhp" >/dev/null 2>&1)
    cp "$work/help/$name.chm" "$chm/$name.chm"
done
size=$(stat -c %s "$chm/topic.chm")
head -c $((size / 2)) "$chm/topic.chm" >"$chm/topic-cut-half.chm"
head -c 200 "$chm/topic.chm" >"$chm/topic-cut-header.chm"
# The last bytes hold the compressed pages: damaged, they reach the decompressor.
{ head -c $((size - 300)) "$chm/topic.chm"; head -c 300 /dev/zero | tr '\0' '\377'; } \
    >"$chm/topic-bad-content.chm"
g++ -std=c++17 -I.. -I../.. -o "$work/make-chm-seeds" make-chm-seeds.cpp
"$work/make-chm-seeds" "$chm"

echo "corpus written under $(basename "$(pwd)")/$out"
