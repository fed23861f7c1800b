#!/usr/bin/env bash
# Runs every unit, conformance and GUI test program of a plain build under valgrind's memcheck:
# no invalid access, no lost memory. Usage: scripts/valgrind-tests.sh [BUILD_DIR]  (build/)
# Three tests start programs that cannot be started, which valgrind cannot follow (it stops
# the process when an exec fails), so they are left out here; the other suites run them.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

skip='HtmlHelpTest.WithoutTheComponentInTheSystemFolderNothingOpens'
skip+=':ShellExecuteTest.FailuresShowTheFrenchBoxThenSetTheError'
skip+=':ShellExecuteTest.WithoutAnOpenerNoProgramIsAssociated'

status=0
for program in afx/afx_tests image/image_tests jpeg/jpeg_tests launcher/launcher_tests \
  resources/resource_tests win32/win32_conformance_tests win32/hhctrl/hhctrl_tests \
  win32/host/win32_host_tests; do
  folder=$build/tests/$(dirname "$program")
  log=$(mktemp)
  if (cd "$folder" && SDL_VIDEODRIVER=offscreen valgrind --tool=memcheck --leak-check=full \
        --errors-for-leak-kinds=definite,indirect --error-exitcode=99 \
        "./$(basename "$program")" --gtest_filter="-$skip" >"$log" 2>&1); then
    echo "valgrind: $program propre"
  else
    echo "valgrind: $program en erreur :" >&2
    tail -n 60 "$log" >&2
    status=1
  fi
  rm -f "$log"
done
exit $status
