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
  nettle-dev                       # SHA-256: the HTML Help component's cache folders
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
                                   # end-to-end tests and run-demo.sh read screenshots; the
                                   # image tests' BMP fixtures are made with it
  g++-mingw-w64-i686               # the 32-bit Windows build: cross compiler, windres and the
                                   # Win32 headers and import libraries
  dpkg-dev                         # dpkg-source unpacks the libjpeg-turbo and Google Benchmark
                                   # source packages that the Windows build compiles for itself
  nasm                             # assembles libjpeg-turbo's SIMD code for the Windows build
  wine wine32:i386                 # runs the Windows build here (wine32 needs the i386 architecture)
  xorriso                          # the Windows medium's disc image (ISO 9660, Joliet, Rock Ridge)
  osslsigncode                     # Authenticode signature of the Windows program, and its check
  openssl                          # the tests' self-signed certificate for that signature
  python3                          # the tests' reader of the Windows program's version information
)

# The 32-bit Wine loader is a package of the i386 architecture.
add_i386_architecture() {
  dpkg --print-foreign-architectures | grep -qx i386 && return 1
  $sudo_cmd dpkg --add-architecture i386
}

# The Windows build compiles libjpeg-turbo from Debian's source package, which apt-get source
# fetches only from deb-src entries. Adds deb-src beside deb, in the deb822 source files and in
# the one-line sources.list of older installations.
enable_source_packages() {
  local changed=1 file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && grep -E '^Types:' "$file" | grep -vq 'deb-src' || continue
    $sudo_cmd sed -i -E '/^Types:/{/deb-src/!s/$/ deb-src/}' "$file"
    changed=0
  done
  file=/etc/apt/sources.list
  if [ -f "$file" ] && grep -q '^deb ' "$file" && ! grep -q '^deb-src ' "$file"; then
    sed -n 's/^deb /deb-src /p' "$file" | $sudo_cmd tee -a "$file" >/dev/null
    changed=0
  fi
  return $changed
}

sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
update=false
add_i386_architecture && update=true
enable_source_packages && update=true

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || $update; then
  $sudo_cmd apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
