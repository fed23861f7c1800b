#!/usr/bin/env bash
# Builds the 32-bit Windows launcher with mingw-w64 and assembles its medium, the demo folder
# with autorun.inf, checked by quarncheck, as a disc image and a zip:
#   scripts/build-windows.sh [--certificat CERT.pem --cle CLE.pem] [BUILD_DIR [CMAKE_OPTION...]]
# (default build-win32). With a certificate and its key, QuarnInstall.exe is signed
# (Authenticode) before the medium takes it. The configure step fetches Debian's libjpeg-turbo
# source package and builds it once, in the build folder. quarncheck is a Linux program: the one
# named by QUARN_CHECK, or else one built in BUILD_DIR/host.
set -euo pipefail
cd "$(dirname "$0")/.."

# Without the options, a signing set up by an earlier run is turned off.
sign=(-DQUARN_SIGN_CERT= -DQUARN_SIGN_KEY=)
while [ $# -gt 0 ]; do
  case $1 in
    --certificat) sign+=("-DQUARN_SIGN_CERT=$(realpath "$2")"); shift 2 ;;
    --cle) sign+=("-DQUARN_SIGN_KEY=$(realpath "$2")"); shift 2 ;;
    *) break ;;
  esac
done
dir=${1:-build-win32}
shift $(($# > 0 ? 1 : 0))
scripts/install-deps.sh

check=${QUARN_CHECK:-}
if [ -z "$check" ]; then
  cmake -S . -B "$dir/host" -DCMAKE_BUILD_TYPE=Release -DQUARN_BUILD_TESTS=OFF >/dev/null
  cmake --build "$dir/host" -j "$(nproc)" --target quarncheck
  check=$PWD/$dir/host/tools/quarncheck
fi
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DQUARN_BUILD_TESTS=OFF "-DQUARN_CHECK=$(realpath "$check")" \
  ${sign[@]+"${sign[@]}"} "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
echo "Windows medium: $dir/launcher-demo/ (disc image: $dir/launcher-demo.iso, zip: $dir/launcher-demo.zip)"
