#!/usr/bin/env bash
# Builds the 32-bit Windows program and its tests with mingw-w64 and runs them under Wine:
#   scripts/test-windows.sh [BUILD_DIR]   (default build-win32)
# The test programs share one Wine prefix and one Xvfb of the build folder, which the run's
# last test ends.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${1:-build-win32}
# The Linux build beside the preview has the medium's check too; otherwise a host build makes one.
if [ -z "${QUARN_CHECK:-}" ] && [ -n "${QUARN_PREVIEW:-}" ] && [ -x "$(dirname "$QUARN_PREVIEW")/quarncheck" ]; then
  export QUARN_CHECK
  QUARN_CHECK=$(dirname "$QUARN_PREVIEW")/quarncheck
fi
# QUARN_PREVIEW: the Linux build's quarnpreview, for the end-to-end screen comparisons.
scripts/build-windows.sh "$dir" -DQUARN_BUILD_TESTS=ON ${QUARN_PREVIEW:+"-DQUARN_PREVIEW=$QUARN_PREVIEW"}
(cd "$dir" && ctest --output-on-failure -j "$(nproc)")
