#!/usr/bin/env bash
# Builds the 32-bit Windows launcher with mingw-w64 and assembles its medium, the demo folder
# with autorun.inf, and a zip of it:
#   scripts/build-windows.sh [BUILD_DIR [CMAKE_OPTION...]]   (default build-win32)
# The configure step fetches Debian's libjpeg-turbo source package and builds it once, in the
# build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build-win32}
shift $(($# > 0 ? 1 : 0))
scripts/install-deps.sh
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DQUARN_BUILD_TESTS=OFF "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
echo "Windows medium: $dir/launcher-demo/ (zip: $dir/launcher-demo.zip)"
