#!/usr/bin/env bash
# What the Windows build ships, checked on the host, one named case per call:
#   medium_test.sh CASE SOURCE_DIR PROGRAM MEDIUM_FOLDER MEDIUM_IMAGE QUARNCHECK
# disc_image: the demo's disc image holds exactly the medium folder's files, byte for byte, under
# their own names, with Joliet and the label of autorun.inf. build_medium: a vendor's folder
# becomes a medium; one with an error does not. signature: the program signed with a certificate
# made here verifies. version: the program's version information.
set -euo pipefail
case_name=$1
source_dir=$2
program=$3
medium=$4
image=$5
check=$6

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL [$case_name]: $*" >&2
  exit 1
}

# expect_same_files IMAGE FOLDER: the image's files, extracted, equal the folder's.
expect_same_files() {
  local extracted=$work/extrait
  rm -rf "$extracted"
  xorriso -osirrox on -indev "$1" -extract / "$extracted" >"$work/xorriso.log" 2>&1 ||
    fail "cannot extract $1: $(cat "$work/xorriso.log")"
  (cd "$2" && find . -type f | LC_ALL=C sort) >"$work/folder.lst"
  xorriso -indev "$1" -find / -type f 2>/dev/null | sed "s|^'/\(.*\)'$|./\1|" | LC_ALL=C sort \
    >"$work/image.lst"
  diff -u "$work/folder.lst" "$work/image.lst" >&2 || fail "the image does not list the folder's files"
  while IFS= read -r name; do
    cmp -s "$2/$name" "$extracted/$name" || fail "$name differs in the image"
  done <"$work/folder.lst"
}

case "$case_name" in
  disc_image)
    expect_same_files "$image" "$medium"
    grep -q "^label=Quarn Atelier" "$medium/autorun.inf" || fail "the demo's label changed"
    pvd=$(xorriso -indev "$image" -pvd_info 2>&1)
    grep -q "^Volume Id *: Quarn Atelier$" <<<"$pvd" ||
      fail "the volume label is not autorun.inf's"
    # A Joliet volume descriptor (type 2, UCS-2 escape sequence) follows the primary one.
    joliet=false
    for sector in 17 18 19; do
      descriptor=$(dd if="$image" bs=2048 skip=$sector count=1 2>/dev/null | head -c 91 | od -An -c | tr -d ' \n')
      case $descriptor in 002CD001*%/[@CE]*) joliet=true ;; esac
    done
    $joliet || fail "no Joliet tree"
    ;;
  build_medium)
    vendor=$work/Atelier
    mkdir -p "$vendor/Installation"
    cp -R "$source_dir/demo/res" "$source_dir/demo/quarnsetup.lst" "$source_dir/demo/catalogue.chm" \
      "$source_dir/demo/autorun.inf" "$vendor/"
    cp "$medium/Installation/setup.exe" "$vendor/Installation/"
    QUARN_CHECK=$check bash "$source_dir/scripts/build-medium.sh" --programme "$program" \
      "$vendor" "$work/sortie" >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "no medium"; }
    [ -f "$work/sortie/support/QuarnInstall.exe" ] || fail "the program was not added"
    expect_same_files "$work/sortie/support.iso" "$work/sortie/support"
    listing=$(cmake -E tar tf "$work/sortie/support.zip")
    grep -qx 'res/fond_p01.jpg' <<<"$listing" || fail "the zip lacks the pictures"
    [ ! -e "$vendor/QuarnInstall.exe" ] || fail "the vendor's folder was written into"

    rm "$vendor/res/fond_p01.jpg"
    status=0
    QUARN_CHECK=$check bash "$source_dir/scripts/build-medium.sh" --programme "$program" \
      "$vendor" "$work/casse" >"$work/out" 2>&1 || status=$?
    [ "$status" = 1 ] || fail "a folder with an error gave status $status"
    grep -qF 'erreur : res\fond_p01.jpg : absent' "$work/out" || fail "the report is not shown"
    [ ! -e "$work/casse/support.iso" ] && [ ! -e "$work/casse/support.zip" ] ||
      fail "a medium was made of a folder with an error"
    ;;
  signature)
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Quarn Essai/O=Quarn Logiciels" \
      -keyout "$work/cle.pem" -out "$work/certificat.pem" 2>/dev/null || fail "openssl req"
    cp "$program" "$work/QuarnInstall.exe"
    ! osslsigncode verify -CAfile "$work/certificat.pem" -in "$work/QuarnInstall.exe" \
      >/dev/null 2>&1 || fail "the unsigned program verifies"
    bash "$source_dir/scripts/sign-windows-program.sh" "$work/certificat.pem" "$work/cle.pem" \
      "$work/QuarnInstall.exe" || fail "signing failed"
    osslsigncode verify -CAfile "$work/certificat.pem" -in "$work/QuarnInstall.exe" >"$work/out" 2>&1 ||
      { cat "$work/out" >&2; fail "the signature does not verify"; }
    grep -q "Signature verification: ok" "$work/out" || fail "no verified signature"
    grep -q "Quarn Essai" "$work/out" || fail "not signed by the certificate given"
    ;;
  version)
    python3 "$(dirname "$0")/version_info.py" "$program" >"$work/version" || fail "no version information"
    for line in language=040C translation=040C/1252 fixed.file=2003.1.0.0 \
      fixed.product=2003.1.0.0 "040C04E4.CompanyName=Quarn Logiciels" \
      "040C04E4.ProductName=QuarnInstall2003" "040C04E4.FileVersion=2003.1.0.0" \
      "040C04E4.ProductVersion=2003.1.0.0" \
      "040C04E4.FileDescription=Lanceur du support d'installation"; do
      grep -qxF "$line" "$work/version" || { cat "$work/version" >&2; fail "lacks $line"; }
    done
    ;;
  *) fail "unknown case" ;;
esac
