#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then builds and runs the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer; the test programs also
# run under valgrind's memcheck, and the fuzz targets replay their corpora. Last, the 32-bit
# Windows program and its tests are cross-built and run under Wine. Each part says how long it
# took.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

part() { # title, command...
  local title=$1 start=$SECONDS
  shift
  echo "== $title =="
  "$@"
  echo "== $title: $((SECONDS - start)) s =="
}

part "build and tests" run_suite build
part "unit, conformance and GUI tests under valgrind's memcheck" scripts/valgrind-tests.sh build
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  part "build and tests under AddressSanitizer and UndefinedBehaviorSanitizer" \
  run_suite build-asan -DQUARN_SANITIZE=ON
part "fuzz corpora replay" scripts/fuzz.sh --replay
# The Windows launcher's screen is compared with the Linux build's preview; its medium is checked
# by the Linux build's quarncheck.
QUARN_PREVIEW=$PWD/build/tools/quarnpreview QUARN_CHECK=$PWD/build/tools/quarncheck \
  part "Windows build and tests under Wine" scripts/test-windows.sh build-win32
