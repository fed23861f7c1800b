#!/usr/bin/env bash
# Builds what is missing and shows what the launcher makes of the demo folder's main picture:
# it is loaded exactly as the launcher loads it, painted at 800 by 600 and written as a PNG.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target quarnpicture

mkdir -p build/demo
build/tools/quarnpicture --paint 800x600 build/demo/fond_p01.png 'demo/res/fond_p01.jpg' build/demo/fond_p01.bmp
echo "Écran peint : build/demo/fond_p01.png (bitmap converti : build/demo/fond_p01.bmp)"
