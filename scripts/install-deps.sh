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
  libchm-dev                       # the HTML Help component reads compiled help files
  fp-utils                         # chmcmd: compiles the help files the tests open
  xvfb xauth                       # a virtual X server: end-to-end tests, the demo without a display
  xfonts-75dpi                     # proportional fonts in the X server, which SDL2's message boxes need
  xdotool                          # clicks and keys into the launcher's windows
  x11-apps                         # xwd: screenshots of the X server
  libx11-dev                       # the end-to-end tests' own little X client
  valgrind                         # memcheck over the test programs
  clang libclang-rt-14-dev         # clang 14 with libFuzzer and its sanitizer run-times: the
                                   # fuzz targets (scripts/fuzz.sh)
  imagemagick                      # resources/make-icons.sh draws the program's icons; the
                                   # end-to-end tests and run-demo.sh read screenshots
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
