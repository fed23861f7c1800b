#!/usr/bin/env bash
# Builds and runs the decoding benchmark (optimised, no sanitizers) and prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUARN_BUILD_TESTS=OFF -DQUARN_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build-bench -j "$(nproc)" --target decode_benchmark
build-bench/benchmarks/decode_benchmark "$@"
