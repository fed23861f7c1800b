#!/usr/bin/env bash
# Runs the Windows test programs under Wine, in a Wine prefix and a virtual X server of the
# build folder that the whole ctest run shares:
#   run-in-wine.sh STATE_DIR start            make the prefix once, start Xvfb and the server
#   run-in-wine.sh STATE_DIR PROGRAM [ARGS]   run one program there (starts them if needed)
#   run-in-wine.sh STATE_DIR stop             end the prefix's server and the X server
# Wine's start-up costs about a second per process once the prefix exists, so each test program
# is one process, not one per test case.
set -euo pipefail

state=$(realpath -m "$1")
shift
mkdir -p "$state"

export WINEPREFIX=$state/wineprefix WINEARCH=win32 WINEDEBUG=-all
# No Mono and no Gecko: their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml="

display_file=$state/display
xvfb_pid_file=$state/xvfb.pid

# Windows are left unmanaged: with no window manager in the X server, Wine would otherwise wait
# two seconds for each window to be mapped or withdrawn.
prepare_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >"$state/wineboot.log" 2>&1 9>&-
  fi
  if ! grep -q '^"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >"$state/reg.log" 2>&1 9>&-
  fi
}

xvfb_running() {
  [ -f "$xvfb_pid_file" ] && [ -f "$display_file" ] && kill -0 "$(cat "$xvfb_pid_file")" 2>/dev/null
}

start_xvfb() {
  local fifo=$state/displayfd
  rm -f "$fifo"
  mkfifo "$fifo"
  # Xvfb picks a free display itself and writes its number once it accepts connections.
  setsid Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >"$state/xvfb.log" 2>&1 9>&- &
  echo $! >"$xvfb_pid_file"
  local number
  read -r -t 30 number <"$fifo"
  rm -f "$fifo"
  echo ":$number" >"$display_file"
}

# One start at a time: parallel test programs wait for the first to make the prefix. Children
# must not inherit the lock, or a server started here would hold it.
start() {
  exec 9>"$state/lock"
  flock 9
  xvfb_running || start_xvfb
  export DISPLAY
  DISPLAY=$(cat "$display_file")
  prepare_prefix
  # A persistent server keeps the prefix loaded between the test programs. Its services start
  # here, apart from any test: they outlive the program that starts them, and would otherwise
  # keep that program's output open, which ctest waits on.
  # Making the prefix leaves a server that ends by itself a few seconds later, and a second
  # server cannot start while it lives: it is ended first.
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
  wineserver -p >/dev/null 2>&1 9>&-
  wineboot >/dev/null 2>&1 9>&-
  exec 9>&-
}

stop() {
  wineserver -k 2>/dev/null || true
  if xvfb_running; then
    kill "$(cat "$xvfb_pid_file")" 2>/dev/null || true
  fi
  rm -f "$xvfb_pid_file" "$display_file"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  "")
    echo "usage: $0 STATE_DIR start|stop|PROGRAM [ARGS...]" >&2
    exit 2
    ;;
  *)
    xvfb_running || start
    DISPLAY=$(cat "$display_file")
    export DISPLAY
    exec wine "$@"
    ;;
esac
