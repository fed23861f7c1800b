#!/usr/bin/env bash
# Checks the demo launcher folder, one named case per call:
#   demo_folder_test.sh CASE DEMO_DIR QUARNPICTURE BUILT_DEMO_DIR
# DEMO_DIR is the committed folder; BUILT_DEMO_DIR is where the build puts the demo's programs.
set -euo pipefail

case_name=$1
demo=$2
tool=$3
built=$4

fail() {
  echo "FAIL [$case_name]: $*" >&2
  exit 1
}

# Every picture the launcher and its About dialog load, with the size of its rectangle.
pictures=(
  "fond_p01.jpg|800|600"
  "btn_install.jpg|285|65" "btn_install2.jpg|285|65"
  "btn_apropos.jpg|159|61" "btn_apropos2.jpg|159|61"
  "btn_cata.jpg|159|61" "btn_cata2.jpg|159|61"
  "logiciel.jpg|285|285"
  "about_fond.jpg|400|307"
  "Site web_01.jpg|158|57" "Site web_02.jpg|158|57"
  "email_01.jpg|158|57" "email_02.jpg|158|57"
  "fermer_01.jpg|285|57" "fermer_02.jpg|285|57"
)

# profile_value FILE SECTION KEY: the value as the INI rules read it (names without regard to
# case, blanks and carriage returns around the value dropped).
profile_value() {
  awk -v section="$2" -v key="$3" '
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { line = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", line); inside = tolower(line) == tolower(section); next }
    inside && index($0, "=") {
      name = substr($0, 1, index($0, "=") - 1); value = substr($0, index($0, "=") + 1)
      gsub(/^[ \t]+|[ \t]+$/, "", name); gsub(/^[ \t]+|[ \t]+$/, "", value)
      if (tolower(name) == tolower(key)) { print value; exit }
    }' "$1"
}

case "$case_name" in
  pictures)
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for entry in "${pictures[@]}"; do
      IFS='|' read -r name width height <<<"$entry"
      [ -f "$demo/res/$name" ] || fail "res/$name is missing"
      output=$("$tool" "$demo/res/$name" "$work/out.bmp" 2>&1) || fail "res/$name does not load: $output"
      [ "$output" = "$width x $height pixels, 24 bits par pixel" ] ||
        fail "res/$name: expected $width x $height in colour, got '$output'"
    done
    ;;
  res_only)
    # The launcher's folder ships as it is: nothing but the fifteen pictures in res/.
    expected=$(for entry in "${pictures[@]}"; do echo "${entry%%|*}"; done | sort)
    actual=$(find "$demo/res" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort)
    [ "$actual" = "$expected" ] || fail "res/ holds:"$'\n'"$actual"
    ;;
  list_file)
    value=$(profile_value "$demo/quarnsetup.lst" Param NomSetup)
    [ -n "$value" ] || fail "quarnsetup.lst has no [Param] NomSetup"
    program="$built/${value//\\//}"
    if [ ! -f "$program" ] || [ ! -x "$program" ]; then
      fail "NomSetup=$value: no program at $program"
    fi
    ;;
  catalogue)
    [ "$(head -c 4 "$demo/catalogue.chm")" = ITSF ] || fail "catalogue.chm lacks the ITSF signature"
    ;;
  *)
    fail "unknown case"
    ;;
esac
echo "PASS [$case_name]"
