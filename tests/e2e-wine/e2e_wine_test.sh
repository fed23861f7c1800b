#!/usr/bin/env bash
# Drives the packaged Windows launcher under Wine in its own Xvfb (no window manager), one named
# case per call:
#   e2e_wine_test.sh CASE MEDIUM_IMAGE WIN32_WINDOW PREVIEW KEEP_DIR WINEPREFIX PLANTED
# MEDIUM_IMAGE is the disc image as it ships; its files are extracted, and the launcher among them
# is started from another folder. WIN32_WINDOW is the probe that answers from inside the prefix. PREVIEW, used by
# the screen cases only, is the Linux build's quarnpreview or a ready picture of its main screen;
# without it those cases are skipped (status 77). PLANTED is a stranger's hhctrl.ocx that marks
# where it was loaded from. Cases share the prefix and so run one at a time.
# Every case ends with a click on the launcher's close box and checks that it exits with 0 and
# that nothing was written in its folder or its current folder. Pictures that differ are kept in
# KEEP_DIR.
set -euo pipefail
# shellcheck source=../e2e/e2e_lib.sh
source "$(dirname "$0")/../e2e/e2e_lib.sh"

case_name=$1
medium=$2
probe_exe=$3
preview=$4
keep=$5
prefix=$(realpath -m "$6")
planted=$7

title="Quarn Installeur 2003"
about_title="A propos de QuarnInstall2003"
setup_title="Installation de Quarn Atelier 2003"
# HTML Help captions its viewer with the title compiled into the catalogue.
viewer_title="Catalogue Quarn Logiciels 2003"
# Hotspot centres in client coordinates.
install_at=(518 459)
catalogue_at=(141 223)
about_at=(141 152)

case "$case_name" in
  screen | stretched)
    if [ -z "$preview" ]; then
      echo "SKIP [$case_name]: no Linux preview given (configure with -DQUARN_PREVIEW=.../quarnpreview)"
      exit 77
    fi
    ;;
esac

export WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all
# No Mono and no Gecko: their installers would ask. HTML Help's viewer then opens without content.
export WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d)
keep_dir=$keep/e2e-wine-$case_name
folder=$work/lanceur
elsewhere=$work/ailleurs
xvfb_pid=""
launcher_pid=""

cleanup() {
  # wine waits for no child of its own; ending the prefix's server ends every Windows process.
  wineserver -k 2>/dev/null || true
  if [ -n "$launcher_pid" ]; then
    wait "$launcher_pid" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$work"
}

# One case at a time in a prefix: its server, started under one display, serves every process.
mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
trap cleanup EXIT

probe() { timeout 30 wine "$probe_exe" "$@"; }

# The prefix is made once. Wine draws the windows' frames itself instead of leaving them to a
# window manager, of which there is none here: so the caption and its close box exist to click.
prepare_prefix() {
  wineserver -k 2>/dev/null || true
  if [ ! -f "$prefix/system.reg" ]; then
    wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot could not make the prefix"
  fi
  if ! grep -q '^"Decorated"="N"' "$prefix/user.reg"; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >"$work/reg.log" 2>&1 ||
      fail "cannot set the prefix's X11 driver"
  fi
  # The server started here goes, so that no program outlives the case's own display.
  wineserver -w
}

# to_windows PATH: the same file seen from the prefix, whose drive Z: is the Unix root.
to_windows() {
  local path
  path=$(cd "$(dirname "$1")" && pwd -P)/$(basename "$1")
  echo "Z:${path//\//\\}"
}

# Starts the copy from the other folder and waits for its window. The wine process is the
# launcher's: it ends with the program and with its exit status.
start_launcher() {
  : >"$work/stderr"
  (cd "$elsewhere" && exec env QUARN_DEMO_SETUP_LOG="$(to_windows "$work/setup.log")" \
    wine "$folder/QuarnInstall.exe") >"$work/stdout" 2>"$work/stderr" &
  launcher_pid=$!
  main=$(probe wait "$title" 20000) || fail "no window titled '$title'"
  read -r main_x main_y main_width main_height < <(probe geometry "$main")
}

# click X Y: a left click at client coordinates of the launcher window.
click() {
  x xdotool mousemove $((main_x + $1)) $((main_y + $2)) click 1
}

# click_close_box HANDLE: a left click in the middle of the window's close box.
click_close_box() {
  local box_x box_y
  read -r box_x box_y < <(probe closebox "$1") || fail "window $1 shows no close box"
  x xdotool mousemove "$box_x" "$box_y" click 1
}

wait_window() {
  probe wait "$1" 10000 || fail "no window titled '$1'"
}

wait_gone() {
  probe gone "$1" 10000 || fail "window $1 is still open"
}

# state HANDLE: sets zoomed, visible, enabled, owner and process of the window.
read_state() {
  read -r zoomed visible enabled owner process < <(probe state "$1") || fail "no window $1"
}

# capture_screen FILE: the launcher's client area from the root window.
capture_screen() {
  x xwd -root -silent |
    convert xwd:- -crop "${main_width}x${main_height}+${main_x}+${main_y}" +repage "$1"
}

rm -rf "$keep_dir"
mkdir -p "$elsewhere"
xorriso -osirrox on -indev "$medium" -extract / "$folder" >"$work/xorriso.log" 2>&1 ||
  fail "cannot extract $medium: $(cat "$work/xorriso.log")"
# A disc's files are read-only; the cases below write into the copy.
chmod -R u+w "$folder"
[ -f "$folder/QuarnInstall.exe" ] || fail "no QuarnInstall.exe in $medium"
# Pictures of other sizes than their rectangles, so that both sides stretch them: up, down and by
# uneven ratios. The subset's StretchDIBits must pick the source pixels that Wine's picks.
if [ "$case_name" = stretched ]; then
  for picture in fond_p01.jpg:533x401 logiciel.jpg:300x290 btn_install.jpg:97x33; do
    convert "$folder/res/${picture%:*}" -resize "${picture#*:}!" "$folder/res/${picture%:*}"
  done
fi
# A stranger's hhctrl.ocx beside the program and in its current folder, and Wine told to take a
# file on disk before its own component, as Windows does: the launcher must load the system's.
if [ "$case_name" = planted ]; then
  cp "$planted" "$folder/hhctrl.ocx"
  cp "$planted" "$elsewhere/hhctrl.ocx"
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;hhctrl.ocx=n,b"
fi
# The expected screen, made before the launcher's folder is listed.
expected=$preview
if [ -n "$preview" ] && [ "${preview##*.}" != png ]; then
  SDL_VIDEODRIVER=offscreen x "$preview" "$folder" "$work/preview" >/dev/null ||
    fail "the preview tool failed"
  expected=$work/preview/ecran.png
fi
before=$(list_folders)
start_xvfb
prepare_prefix

case "$case_name" in
  screen | stretched)
    start_launcher
    # The window shows before it is painted: the picture is taken again until it matches.
    deadline=$((SECONDS + 10))
    until capture_screen "$work/screen.png" && same_pictures "$work/screen.png" "$expected"; do
      [ "$SECONDS" -lt "$deadline" ] || compare_pictures "$work/screen.png" "$expected"
      sleep 0.2
    done
    ;;
  window)
    start_launcher
    # Popup at (100, 100) with a fixed frame; the client area is 800 x 600 whatever the frame.
    read -r frame_x frame_y _ _ < <(probe frame "$main")
    [ "$frame_x $frame_y $main_width $main_height" = "100 100 800 600" ] ||
      fail "window at ($frame_x, $frame_y), client area $main_width x $main_height"
    read_state "$main"
    [ "$zoomed $visible $enabled $owner" = "0 1 1 0" ] ||
      fail "zoomed $zoomed, visible $visible, enabled $enabled, owner $owner"
    ;;
  install)
    start_launcher
    click "${install_at[@]}"
    setup=$(wait_window "$setup_title")
    wait_until 10 "the setup's log" grep -q '^debut ' "$work/setup.log"
    [ "$(head -n 1 "$work/setup.log" | tr -d '\r')" = "debut $(to_windows "$elsewhere")" ] ||
      fail "the setup did not start in the launcher's current folder"
    # SW_SHOWMAXIMIZED, which a box cannot show: the setup writes what it was asked for.
    tr -d '\r' <"$work/setup.log" | grep -qx 'affichage 3' ||
      fail "the setup was not asked to show maximised"
    # The launcher waits for its setup and reads no input meanwhile: this click waits too.
    click "${about_at[@]}"
    sleep 1
    [ -z "$(probe list "$about_title")" ] || fail "About opened while the setup ran"
    click_close_box "$setup"
    wait_gone "$setup"
    wait_until 10 "the setup's end" grep -q '^fin' "$work/setup.log"
    about=$(wait_window "$about_title")
    x xdotool key Escape
    wait_gone "$about"
    ;;
  about)
    start_launcher
    click "${about_at[@]}"
    about=$(wait_window "$about_title")
    read -r _ _ about_width about_height < <(probe geometry "$about")
    [ "$about_width x $about_height" = "400 x 307" ] ||
      fail "About's client area is $about_width x $about_height"
    # Centred over the launcher's window rectangle: the centres agree but for the half pixel
    # that an odd difference of sizes leaves.
    read -r frame_x frame_y frame_width frame_height < <(probe frame "$main")
    read -r about_x about_y about_frame_width about_frame_height < <(probe frame "$about")
    dx=$(((2 * about_x + about_frame_width) - (2 * frame_x + frame_width)))
    dy=$(((2 * about_y + about_frame_height) - (2 * frame_y + frame_height)))
    if [ "${dx#-}" -gt 1 ] || [ "${dy#-}" -gt 1 ]; then
      fail "About at ($about_x, $about_y) is not centred over the launcher at ($frame_x, $frame_y)"
    fi
    # Modal: owned by the launcher, which is disabled until the dialog ends.
    read_state "$about"
    [ "$owner" = "$main" ] || fail "About is owned by $owner, not by the launcher $main"
    read_state "$main"
    [ "$enabled" = 0 ] || fail "the launcher stays enabled under About"
    x xdotool key Escape
    wait_gone "$about"
    read_state "$main"
    [ "$enabled" = 1 ] || fail "the launcher stays disabled after About"
    ;;
  catalogue)
    start_launcher
    click "${catalogue_at[@]}"
    viewer=$(wait_window "$viewer_title")
    # HTML Help opens its viewer inside the launcher's process, which goes on meanwhile.
    read_state "$viewer"
    viewer_process=$process
    read_state "$main"
    [ "$viewer_process" = "$process" ] || fail "the viewer runs in process $viewer_process"
    click_close_box "$viewer"
    wait_gone "$viewer"
    ;;
  planted)
    start_launcher
    click "${catalogue_at[@]}"
    viewer=$(probe wait "$viewer_title" 10000) || viewer=""
    for copy in "$folder" "$elsewhere"; do
      [ ! -e "$copy/hhctrl.ocx.loaded" ] || fail "the launcher ran the hhctrl.ocx put in ${copy##*/}"
    done
    [ -n "$viewer" ] || fail "the system's HTML Help opened no window titled '$viewer_title'"
    click_close_box "$viewer"
    wait_gone "$viewer"
    ;;
  *)
    fail "unknown case"
    ;;
esac

click_close_box "$main"
wait_exit 20
echo "PASS [$case_name]"
