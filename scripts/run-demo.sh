#!/usr/bin/env bash
# Builds what is missing, assembles the demo launcher folder (build/launcher-demo/) and starts the
# launcher from it. Without a display the launcher runs inside Xvfb: the script then writes a
# screenshot of the screen as a PNG, says where, and closes the launcher and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target quarn_demo_folder

folder=build/launcher-demo
launcher=$folder/QuarnInstall

if [ -n "${DISPLAY:-}" ]; then
  echo "Lanceur de démonstration : $launcher"
  exec "$launcher"
fi

echo "Pas d'écran (DISPLAY vide) : le lanceur tourne dans un serveur X virtuel (Xvfb)."
work=$(mktemp -d)
xvfb_pid=""
launcher_pid=""
cleanup() {
  if [ -n "$launcher_pid" ]; then
    kill "$launcher_pid" 2>/dev/null || true
    wait "$launcher_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# wait_for SECONDS WHAT COMMAND...: polls the command, gives up with a message after SECONDS.
wait_for() {
  local deadline=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "Abandon : $what n'est pas venu à temps." >&2
      [ -s "$work/launcher.log" ] && cat "$work/launcher.log" >&2
      exit 1
    fi
    sleep 0.1
  done
}
launcher_running() {
  kill -0 "$launcher_pid" 2>/dev/null || {
    echo "Le lanceur s'est arrêté :" >&2
    cat "$work/launcher.log" >&2
    exit 1
  }
}
painted() {
  launcher_running
  grep -qx quarn-first-paint "$work/launcher.log"
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for 10 "le serveur X virtuel" test -s "$work/display"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# The launcher says on stderr when its window is painted on screen.
: >"$work/launcher.log"
QUARN_REPORT_FIRST_PAINT=1 "$launcher" 2>"$work/launcher.log" &
launcher_pid=$!
wait_for 20 "l'affichage de la fenêtre du lanceur" painted

screenshot=$PWD/build/demo-ecran.png
timeout 20 xwd -root -silent | convert xwd:- "$screenshot"
echo "Capture de l'écran : $screenshot"
