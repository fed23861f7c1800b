#!/usr/bin/env bash
# Builds the decoding benchmark as the 32-bit Windows program (optimised) and runs it under Wine:
#   scripts/benchmark-windows.sh [BENCHMARK_OPTION...]
# in the build folder build-win32-bench, or QUARN_BENCH_DIR (e.g. an older build to compare).
# It prints the pipeline's and the bare decode's times and their ratio per picture size, as
# scripts/benchmark.sh does on Linux. Options go to the benchmark, e.g.
# --benchmark_repetitions=5 --benchmark_report_aggregates_only=true.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=${QUARN_BENCH_DIR:-build-win32-bench}
scripts/install-deps.sh
cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
  -DCMAKE_BUILD_TYPE=Release -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCHMARKS=ON \
  -DQUARN_BUILD_MEDIUM=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target decode_benchmark

# The Wine prefix and X server of the build folder, ended when the run ends.
wine_state=$dir/wine
trap 'tests/wine/run-in-wine.sh "$wine_state" stop' EXIT
tests/wine/run-in-wine.sh "$wine_state" "$dir/benchmarks/decode_benchmark.exe" --benchmark_color=false "$@"
