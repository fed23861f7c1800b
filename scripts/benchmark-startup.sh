#!/usr/bin/env bash
# Measures the launcher's start-up: time from process start to its main window painted on screen,
# on the demo folder, against a bare SDL2 program that shows the same picture, alternating runs
# under one Xvfb (optimised build, no sanitizers). Prints medians and their ratio.
#   scripts/benchmark-startup.sh [RUNS]        (20 runs of each by default)
# BUILD_DIR chooses the build folder (build-bench by default).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
build=${BUILD_DIR:-build-bench}

scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUARN_SANITIZE=OFF -DQUARN_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target quarn_demo_folder bare_window startup_timer

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb ne démarre pas." >&2; exit 1; }
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY SDL_VIDEODRIVER=x11 QUARN_REPORT_FIRST_PAINT=1

"$build/benchmarks/startup/startup_timer" "$runs" \
  "$build/launcher-demo/QuarnInstall" -- \
  "$build/benchmarks/startup/bare_window" "$build/launcher-demo/res/fond_p01.jpg"
