#!/usr/bin/env bash
# Builds the medium of a vendor's launcher folder (pictures in res\, quarnsetup.lst, the
# installation program, catalogue.chm, autorun.inf):
#   scripts/build-medium.sh [--certificat CERT.pem --cle CLE.pem | --programme QuarnInstall.exe]
#                           DOSSIER [SORTIE]
# builds the Windows launcher (signed when given a certificate and its key, see
# build-windows.sh) or takes the one given, copies the folder with QuarnInstall.exe added into SORTIE/support/, checks
# it with quarncheck (an error stops here, with the report), and writes SORTIE/support.iso and
# SORTIE/support.zip. SORTIE defaults to DOSSIER-support beside the folder. The vendor's folder
# is only read. QUARN_BUILD_DIR names the Windows build folder (default build-win32).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

sign=()
program=
while [ $# -gt 0 ]; do
  case $1 in
    --certificat | --cle) sign+=("$1" "$(realpath "$2")"); shift 2 ;;
    --programme) program=$(realpath "$2"); shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] && [ $# -le 2 ] || {
  echo "usage : $0 [--certificat CERT.pem --cle CLE.pem | --programme PROGRAMME.exe] DOSSIER [SORTIE]" >&2
  exit 2
}
folder=$(realpath "$1")
[ -d "$folder" ] || { echo "$0 : le dossier $1 n'existe pas" >&2; exit 2; }
output=$(realpath -m "${2:-$folder-support}")
build=$(realpath -m "${QUARN_BUILD_DIR:-$root/build-win32}")

if [ -z "$program" ]; then
  (cd "$root" && scripts/build-windows.sh ${sign[@]+"${sign[@]}"} "$build")
  program=$build/launcher-demo/QuarnInstall.exe
fi
check=${QUARN_CHECK:-$build/host/tools/quarncheck}

medium=$output/support
rm -rf -- "$medium" "$output/support.iso" "$output/support.zip"
mkdir -p -- "$medium"
cp -R -- "$folder"/. "$medium"/
cp -- "$program" "$medium/QuarnInstall.exe"
chmod -R u+w,a+rX -- "$medium"

echo "== quarncheck $medium =="
"$check" --cible windows "$medium" || {
  echo "$0 : le dossier a des erreurs, le support n'est pas fait" >&2
  exit 1
}
"$root/scripts/make-disc-image.sh" "$medium" "$output/support.iso"
(cd "$medium" && cmake -E tar cf "$output/support.zip" --format=zip -- *)
echo "Support : $medium/ (image disque : $output/support.iso, zip : $output/support.zip)"
