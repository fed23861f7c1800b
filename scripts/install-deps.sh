#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config        # the build
  libjpeg62-turbo-dev              # JPEG decoding (libjpeg version 6 interface)
  libsdl2-dev                      # windows, events and message boxes on Linux
  libpng-dev                       # PNG output of the picture tool
  libgtest-dev                     # unit and conformance tests
  libbenchmark-dev                 # benchmarks
  libjpeg-turbo-progs              # cjpeg/djpeg: test pictures and reference decodes
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
