#!/usr/bin/env bash
# Writes the disc image of a medium folder: ISO 9660 with Joliet (Windows' names) and Rock Ridge
# (names and modes elsewhere), its volume label from autorun.inf's label=:
#   scripts/make-disc-image.sh DOSSIER SORTIE.iso
set -euo pipefail

[ $# -eq 2 ] || { echo "usage : $0 DOSSIER SORTIE.iso" >&2; exit 2; }
folder=$1 image=$2
[ -d "$folder" ] || { echo "$0 : le dossier $folder n'existe pas" >&2; exit 2; }

# label= of [autorun], read from the file's first 64 KiB only, case as Windows ignores it; only
# printable ASCII is kept, and the 32 characters an ISO 9660 volume name holds.
label=
autorun=$(find "$folder" -maxdepth 1 -type f -iname autorun.inf -print -quit)
if [ -n "$autorun" ]; then
  label=$(head -c 65536 -- "$autorun" | tr -d '\r' | awk '
    /^[ \t]*\[/ { section = tolower($0); gsub(/[ \t\[\]]/, "", section); next }
    section == "autorun" && tolower($0) ~ /^[ \t]*label[ \t]*=/ {
      sub(/^[^=]*=[ \t]*/, ""); sub(/[ \t]+$/, ""); print; exit }')
  label=$(printf '%s' "$label" | LC_ALL=C tr -cd '[:print:]' | cut -c1-32)
fi
label=${label:-QUARN}

rm -f -- "$image"
xorriso -abort_on FAILURE -report_about WARNING -outdev "$image" -volid "$label" \
  -joliet on -rockridge on -map "$folder" / -commit >/dev/null 2>"$image.log" ||
  { cat "$image.log" >&2; rm -f -- "$image.log"; exit 1; }
rm -f -- "$image.log"
