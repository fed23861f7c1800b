#!/usr/bin/env bash
# Signs a Windows program in place with an Authenticode signature (SHA-256), made by osslsigncode
# from a PEM certificate (or chain) and its PEM private key:
#   scripts/sign-windows-program.sh CERTIFICAT.pem CLE.pem PROGRAMME.exe
# Without a time-stamp server: the signature is valid while the certificate is.
set -euo pipefail

[ $# -eq 3 ] || { echo "usage : $0 CERTIFICAT.pem CLE.pem PROGRAMME.exe" >&2; exit 2; }
cert=$1 key=$2 program=$3
signed=$program.signe
rm -f -- "$signed"
osslsigncode sign -certs "$cert" -key "$key" -h sha256 -n "QuarnInstall2003" \
  -in "$program" -out "$signed" >/dev/null
mv -f -- "$signed" "$program"
