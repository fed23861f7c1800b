# What the tool tests share, sourced after they set tool and case_name: a work folder removed
# on exit, failure with the tool's output shown, and running the tool with an expected status.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL [$case_name]: $*" >&2
  for f in "$work"/stdout "$work"/stderr; do
    [ -f "$f" ] && { echo "--- $(basename "$f"):" >&2; cat "$f" >&2; }
  done
  exit 1
}

# run EXPECTED_EXIT ARGS...: runs the tool, keeping its output in the work folder.
run() {
  local expected=$1
  shift
  local status=0
  "$tool" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
  [ "$status" -eq "$expected" ] || fail "exit status: expected $expected, got $status"
}

expect_stderr() { grep -qF -- "$1" "$work/stderr" || fail "stderr lacks '$1'"; }

need_cjpeg() { command -v cjpeg >/dev/null || fail "cjpeg is missing (libjpeg-turbo-progs)"; }
