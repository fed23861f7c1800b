#!/usr/bin/env bash
# Drives the real launcher in its own Xvfb (no window manager), one named case per call:
#   e2e_test.sh CASE DEMO_FOLDER X11_WINDOW QUARNPREVIEW KEEP_DIR
# DEMO_FOLDER is the assembled demo launcher folder; it is copied, and the copy is started from
# another folder. Every case ends with the close box (alt_f4 with Alt+F4) and checks that the
# launcher exits with 0, that no sanitizer spoke and that nothing was written in its folder or
# its current folder. Pictures that differ are kept in KEEP_DIR.
set -euo pipefail
# shellcheck source=e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"

case_name=$1
demo=$2
x11_window=$3
preview=$4
keep=$5

title="Quarn Installeur 2003"
about_title="A propos de QuarnInstall2003"
setup_title="Installation de Quarn Atelier 2003"
problem_title="Problème d'installation"
# Hotspot centres in client coordinates.
install_at=(518 459)
catalogue_at=(141 223)
about_at=(141 152)

work=$(mktemp -d)
keep_dir=$keep/e2e-$case_name
folder=$work/lanceur
# One level down, in a folder whose name holds a backslash and a double colon.
[ "$case_name" != odd_folder ] || folder="$work/lanceur/dossier\\lanceur::2003"
elsewhere=$work/ailleurs
xvfb_pid=""
launcher_pid=""

cleanup() {
  # The launcher runs in its own session, so its installation program goes with it.
  if [ -n "$launcher_pid" ]; then
    kill -KILL -- "-$launcher_pid" 2>/dev/null || true
    wait "$launcher_pid" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# start_launcher [NAME=VALUE...]: starts the copy from the other folder, in its own session, and
# waits for its first paint.
start_launcher() {
  : >"$work/stderr"
  (cd "$elsewhere" && exec env SDL_VIDEODRIVER=x11 QUARN_REPORT_FIRST_PAINT=1 \
    QUARN_MESSAGEBOX_LOG="$work/boxes.log" QUARN_DEMO_SETUP_LOG="$work/setup.log" \
    ASAN_OPTIONS=detect_leaks=1:exitcode=86 UBSAN_OPTIONS=print_stacktrace=1:exitcode=87 \
    "$@" setsid "$folder/QuarnInstall") >"$work/stdout" 2>"$work/stderr" &
  launcher_pid=$!
  wait_until 20 "the first paint" grep -qx quarn-first-paint "$work/stderr"
  main=$(x "$x11_window" wait "$title" 5000) || fail "no window titled '$title'"
  read -r main_x main_y main_width main_height < <(x "$x11_window" geometry "$main")
}

# click X Y: a left click at client coordinates of the launcher window.
click() {
  x xdotool mousemove $((main_x + $1)) $((main_y + $2)) click 1
}

# press WINDOW KEYS: keys typed into the window. No window manager gives windows the keyboard
# here, so the window is given it first, as a window manager would on a click.
press() {
  x xdotool windowfocus --sync "$1"
  x xdotool key "$2"
}

wait_window() {
  x "$x11_window" wait "$1" 10000 || fail "no window titled '$1'"
}

wait_gone() {
  x "$x11_window" gone "$1" 10000 || fail "window $1 is still open"
}

rm -rf "$keep_dir"
mkdir -p "$elsewhere" "${folder%/*}"
cp -a "$demo" "$folder"
[ -x "$folder/QuarnInstall" ] || fail "no launcher in $demo"
before=$(list_folders)
start_xvfb

case "$case_name" in
  screen)
    SDL_VIDEODRIVER=offscreen x "$preview" "$folder" "$work/preview" >/dev/null ||
      fail "the preview tool failed"
    start_launcher
    x xwd -silent -id "$main" | convert xwd:- "$work/screen.png"
    compare_pictures "$work/screen.png" "$work/preview/ecran.png"
    ;;
  window)
    start_launcher
    # The frame is the subset's own and not an X window: a fixed frame of 3 pixels and a caption
    # of 19 around the client area put the window's corner at (100, 100).
    [ "$main_x $main_y $main_width $main_height" = "103 122 800 600" ] ||
      fail "client area at ($main_x, $main_y), $main_width x $main_height"
    ;;
  install)
    start_launcher
    click "${install_at[@]}"
    box=$(wait_window "$setup_title")
    wait_until 10 "the setup's log" grep -q '^debut ' "$work/setup.log"
    [ "$(head -n 1 "$work/setup.log")" = "debut $(cd "$elsewhere" && pwd -P)" ] ||
      fail "the setup did not start in the launcher's current folder"
    # SW_SHOWMAXIMIZED, which a box cannot show: the setup writes what it was asked for.
    grep -qx 'affichage 3' "$work/setup.log" || fail "the setup was not asked to show maximised"
    # The launcher waits for its setup and reads no input meanwhile: this click waits too.
    click "${about_at[@]}"
    sleep 1
    [ -z "$(x "$x11_window" list "$about_title")" ] || fail "About opened while the setup ran"
    x xdotool key --window "$box" Return
    wait_gone "$box"
    wait_until 10 "the setup's end" grep -qx fin "$work/setup.log"
    about=$(wait_window "$about_title")
    press "$about" Escape
    wait_gone "$about"
    # The setup's box is the only one: the launcher itself had nothing to report.
    [ "$(cut -f 1 "$work/boxes.log")" = "$setup_title" ] ||
      fail "message boxes shown:"$'\n'"$(cat "$work/boxes.log")"
    ;;
  about)
    start_launcher
    click "${about_at[@]}"
    about=$(wait_window "$about_title")
    read -r about_x about_y about_width about_height < <(x "$x11_window" geometry "$about")
    [ "$about_width x $about_height" = "400 x 307" ] ||
      fail "About's client area is $about_width x $about_height"
    # Centred over the launcher: both have the same frame, so their client centres agree to the
    # pixel that an odd difference of heights leaves.
    dx=$(((2 * about_x + about_width) - (2 * main_x + main_width)))
    dy=$(((2 * about_y + about_height) - (2 * main_y + main_height)))
    if [ "${dx#-}" -gt 2 ] || [ "${dy#-}" -gt 2 ]; then
      fail "About at ($about_x, $about_y) is not centred over the launcher at ($main_x, $main_y)"
    fi
    press "$about" Escape
    wait_gone "$about"
    ;;
  catalogue_missing)
    mkdir "$work/systeme-vide"
    start_launcher QUARN_SYSTEM_DIR="$work/systeme-vide"
    click "${catalogue_at[@]}"
    box=$(wait_window "$problem_title")
    expected="$problem_title"$'\t'"Vous n'avez pas le composant d'installé pour lire le catalogue.\\n"
    expected+="Il faut installer hhupd.exe téléchargable sur :\\n"
    expected+="http://www.quarn-logiciels.example/telechargement/hhupd.html"
    wait_until 5 "the message box's trace" test -s "$work/boxes.log"
    [ "$(cat "$work/boxes.log")" = "$expected" ] || fail "message boxes shown:"$'\n'"$(cat "$work/boxes.log")"
    x xdotool key --window "$box" Return
    wait_gone "$box"
    ;;
  odd_folder)
    # The same screen as the demo's own folder gives, and the setup of its list file starts.
    SDL_VIDEODRIVER=offscreen x "$preview" "$demo" "$work/preview" >/dev/null ||
      fail "the preview tool failed"
    start_launcher
    x xwd -silent -id "$main" | convert xwd:- "$work/screen.png"
    compare_pictures "$work/screen.png" "$work/preview/ecran.png"
    click "${install_at[@]}"
    box=$(wait_window "$setup_title")
    x xdotool key --window "$box" Return
    wait_gone "$box"
    wait_until 10 "the setup's end" grep -qx fin "$work/setup.log"
    ;;
  alt_f4)
    start_launcher
    press "$main" alt+F4
    ;;
  *)
    fail "unknown case"
    ;;
esac

if [ "$case_name" != alt_f4 ]; then
  x "$x11_window" close "$main" || fail "cannot send the close request"
fi
wait_exit 20
echo "PASS [$case_name]"
