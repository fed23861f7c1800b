#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, then builds and runs the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer; the test programs also
# run under valgrind's memcheck, and the fuzz targets replay their corpora.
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

echo "== build and tests =="
run_suite build
echo "== unit, conformance and GUI tests under valgrind's memcheck =="
scripts/valgrind-tests.sh build
echo "== build and tests under AddressSanitizer and UndefinedBehaviorSanitizer =="
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_suite build-asan -DQUARN_SANITIZE=ON
echo "== fuzz corpora replay =="
scripts/fuzz.sh --replay
