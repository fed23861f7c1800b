#!/usr/bin/env bash
# Compiles the demo catalogue, catalogue.chm, from the sources in catalogue/ with chmcmd (Debian
# package fp-utils). The result is committed, so running the demo does not need this script.
set -euo pipefail
cd "$(dirname "$0")"

if ! command -v chmcmd >/dev/null; then
  echo "chmcmd est requis pour compiler le catalogue : apt-get install fp-utils" >&2
  exit 1
fi

# Compiled in a copy, so that the source folder holds sources only.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp catalogue/* "$work/"
if ! (cd "$work" && chmcmd catalogue.hhp >"$work/chmcmd.log" 2>&1) ||
  [ "$(head -c 4 "$work/catalogue.chm" 2>/dev/null)" != ITSF ]; then
  cat "$work/chmcmd.log" >&2
  echo "La compilation du catalogue a échoué." >&2
  exit 1
fi
cp "$work/catalogue.chm" catalogue.chm
echo "Catalogue compilé : demo/catalogue.chm"
