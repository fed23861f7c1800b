# Shared by the end-to-end scripts (sourced, not run): failing a case with its logs, X clients with a
# time limit, polling, an Xvfb of the case's own, the exit check and exact picture comparison.
# The caller sets case_name, work (its temporary folder, holding lanceur/ and ailleurs/), keep_dir
# (where differing pictures go), before (list_folders at the start) and launcher_pid while the
# launcher runs.
# shellcheck shell=bash disable=SC2154

fail() {
  echo "FAIL [$case_name]: $*" >&2
  local f
  for f in "$work"/stderr "$work"/*.log; do
    [ -s "$f" ] && { echo "--- ${f##*/}:" >&2; cat "$f" >&2; }
  done
  exit 1
}

# Every X client gets a time limit, so that a stuck server cannot hang the test.
x() { timeout 10 "$@"; }

# wait_until SECONDS DESCRIPTION COMMAND...: polls the command; fails the case when time is up.
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ -z "$launcher_pid" ] || kill -0 "$launcher_pid" 2>/dev/null || fail "launcher ended while waiting for $what"
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $what"
    sleep 0.05
  done
}

# Sets xvfb_pid and exports DISPLAY.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_until 10 "Xvfb" test -s "$work/display"
  DISPLAY=":$(head -n 1 "$work/display")"
  export DISPLAY
  # Nor is there a session bus. Said so, libdbus (under SDL2) does not try to start one through
  # the X server, a failure path on which it leaks.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/pas-de-bus"
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}

# Names, sizes, times and modes of everything in the launcher's folder and its current folder.
list_folders() {
  (cd "$work" && find lanceur ailleurs -printf '%p %s %T@ %m\n' | LC_ALL=C sort)
}

# wait_exit SECONDS: waits for the launcher to end and checks how it ended.
wait_exit() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$launcher_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the launcher did not end"
    sleep 0.05
  done
  local status=0
  wait "$launcher_pid" || status=$?
  launcher_pid=""
  [ "$status" -eq 0 ] || fail "launcher exit status $status"
  ! grep -qE 'Sanitizer|runtime error' "$work/stderr" || fail "a sanitizer reported a fault"
  [ "$(list_folders)" = "$before" ] ||
    fail "files were written:"$'\n'"$(diff <(echo "$before") <(list_folders) || true)"
}

# same_pictures A B: the same size and the same pixels, alpha left out.
same_pictures() {
  [ "$(identify -format '%wx%h' "$1")" = "$(identify -format '%wx%h' "$2")" ] &&
    cmp -s <(convert "$1" -alpha off -depth 8 rgb:-) <(convert "$2" -alpha off -depth 8 rgb:-)
}

# compare_pictures ACTUAL EXPECTED: pixel-exact; on a difference both are kept with a diff.
compare_pictures() {
  same_pictures "$1" "$2" && return 0
  mkdir -p "$keep_dir"
  cp "$1" "$keep_dir/actual.png"
  cp "$2" "$keep_dir/expected.png"
  local pixels
  pixels=$(compare -metric AE "$keep_dir/actual.png" "$keep_dir/expected.png" \
    "$keep_dir/difference.png" 2>&1 || true)
  fail "screen differs from the preview ($(identify -format '%wx%h' "$1") against" \
    "$(identify -format '%wx%h' "$2"), $pixels pixels differ): see $keep_dir"
}
