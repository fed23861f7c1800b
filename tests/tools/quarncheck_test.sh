#!/usr/bin/env bash
# The preflight check on the demo folder and on small broken folders, one named case per call:
#   quarncheck_test.sh QUARNCHECK CASE DEMO_FOLDER SOURCE_DIR
# Each broken folder is a good one with one fault, which must be found exactly once, with its
# severity, and be the only error.
set -euo pipefail
tool=$1
case_name=$2
demo=$3
source_dir=$4
# shellcheck source=tool_test_harness.sh
source "$(dirname "$0")/tool_test_harness.sh"

# A Windows program as far as its headers go: "MZ", and "PE\0\0" at the offset it gives.
write_program() {
  { printf 'MZ'; head -c 58 /dev/zero; printf '\x40\x00\x00\x00PE\x00\x00'; } >"$1"
  chmod +x "$1"
}

# A folder that passes for both targets: the demo's pictures and catalogue, a program for
# Install, the launcher program and autorun.inf.
make_good_folder() {
  local folder=$1
  mkdir -p "$folder/res" "$folder/Installation"
  cp "$source_dir"/demo/res/* "$folder/res/"
  cp "$source_dir"/demo/catalogue.chm "$source_dir"/demo/quarnsetup.lst "$folder/"
  write_program "$folder/Installation/setup.exe"
  write_program "$folder/QuarnInstall.exe"
  printf '[autorun]\r\nopen=QuarnInstall.exe\r\nicon=QuarnInstall.exe,0\r\nlabel=Essai\r\n' \
    >"$folder/autorun.inf"
}

# expect_finding STATUS SEVERITY SUBJECT TEXT [OPTION...]: checks the folder $f.
expect_finding() {
  local status=$1 severity=$2 subject=$3 text=$4
  shift 4
  run "$status" "$@" "$f"
  local count
  count=$(grep -cF -- "$severity : $subject : " "$work/stdout" | tr -d ' ' || true)
  [ "$count" = 1 ] || fail "expected one '$severity : $subject' line, got $count"
  local line
  line=$(grep -F -- "$severity : $subject : " "$work/stdout")
  grep -qF -- "$text" <<<"$line" || fail "the '$severity : $subject' line lacks '$text'"
  local errors
  errors=$(grep -c '^erreur : ' "$work/stdout" || true)
  [ "$errors" = "$([ "$severity" = erreur ] && echo 1 || echo 0)" ] ||
    fail "expected no other error, got $errors error lines"
  grep -q '^Bilan : ' "$work/stdout" || fail "no summary"
}

f=$work/lanceur
case "$case_name" in
  usage)
    run 2
    run 2 --cible macos "$work"
    run 2 "$work/absent"
    expect_stderr "n'existe pas"
    ;;
  demo)
    # The folder the demo assembles: for Linux, the launcher and the setup program included.
    run 0 --cible linux "$demo"
    ! grep -q '^erreur\|^avertissement' "$work/stdout" || fail "the demo folder has findings"
    grep -qF 'info : res\Site web_02.jpg : 158 x 57 pixels' "$work/stdout" ||
      fail "the About dialog's pictures are not checked"
    ;;
  good)
    make_good_folder "$f"
    run 0 "$f"
    ! grep -q '^erreur\|^avertissement' "$work/stdout" || fail "the good folder has findings"
    ;;
  json)
    # A name with a quote and a backslash, which JSON must escape and the medium refuses.
    make_good_folder "$f"
    : >"$f/Notes \"v2\"\\fin.txt"
    run 1 --json "$f"
    python3 - "$work/stdout" <<'PY' || fail "not the JSON expected"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
errors = [c for c in doc["constats"] if c["gravite"] == "erreur"]
assert doc["cible"] == "windows" and doc["bilan"]["erreurs"] == 1 == len(errors), doc
assert errors[0]["objet"] == 'Notes "v2"\\fin.txt', errors[0]
PY
    ;;
  *)
    make_good_folder "$f"
    # The table: the fault made, then the finding expected.
    case "$case_name" in
      missing_picture)
        rm "$f/res/fermer_02.jpg"
        expect_finding 1 erreur 'res\fermer_02.jpg' "absent : cette partie de l'écran"
        ;;
      letter_case_linux | letter_case_windows)
        mv "$f/res/btn_install.jpg" "$f/res/btn_Install.JPG"
        if [ "$case_name" = letter_case_linux ]; then
          expect_finding 1 erreur 'res\btn_install.jpg' 'ne diffère que par la casse' --cible linux
        else
          expect_finding 0 avertissement 'res\btn_install.jpg' 'Windows le trouverait' --cible windows
        fi
        ;;
      cmyk)
        convert "$f/res/btn_cata.jpg" -colorspace CMYK "$f/res/btn_cata.jpg"
        expect_finding 1 erreur 'res\btn_cata.jpg' 'le lanceur afficherait le message'
        ;;
      too_large)
        cp "$source_dir"/tests/fuzz/regressions/fuzz_jpeg_convert/claims-11273x16128-progressive.jpg \
          "$f/res/logiciel.jpg"
        expect_finding 1 erreur 'res\logiciel.jpg' 'Image trop grande : 11273 x 16128 pixels'
        ;;
      shrunk)
        convert -size 1700x1300 xc:navy "$f/res/fond_p01.jpg"
        expect_finding 0 avertissement 'res\fond_p01.jpg' 'réduite plus de 2 fois'
        ;;
      enlarged)
        convert -size 100x20 xc:navy "$f/res/btn_install2.jpg"
        expect_finding 0 avertissement 'res\btn_install2.jpg' 'agrandie plus de 2 fois'
        ;;
      not_a_picture)
        echo "pas une image" >"$f/res/email_01.jpg"
        expect_finding 1 erreur 'res\email_01.jpg' 'le lanceur afficherait le message'
        ;;
      no_list)
        rm "$f/quarnsetup.lst"
        expect_finding 1 erreur quarnsetup.lst 'Mauvais param dans quarnsetup.lst'
        ;;
      no_key)
        printf '[param]\r\nAutre=setup.exe\r\n' >"$f/quarnsetup.lst"
        expect_finding 1 erreur quarnsetup.lst 'Mauvais param dans quarnsetup.lst'
        ;;
      key_any_case)
        printf '[PARAM]\r\nnomsetup = Installation\\setup.exe  \r\n' >"$f/quarnsetup.lst"
        expect_finding 0 info quarnsetup.lst 'Installation\setup.exe'
        ;;
      setup_missing)
        printf '[Param]\r\nNomSetup=Installation\\absent.exe\r\n' >"$f/quarnsetup.lst"
        expect_finding 1 erreur 'Installation\absent.exe' 'Erreur de lancement'
        ;;
      setup_outside)
        printf '[Param]\r\nNomSetup=..\\setup.exe\r\n' >"$f/quarnsetup.lst"
        expect_finding 1 erreur quarnsetup.lst 'sort du dossier du lanceur'
        ;;
      setup_absolute)
        printf '[Param]\r\nNomSetup=C:\\setup.exe\r\n' >"$f/quarnsetup.lst"
        expect_finding 1 erreur quarnsetup.lst 'sort du dossier du lanceur'
        ;;
      setup_not_windows)
        echo "echo installe" >"$f/Installation/setup.exe"
        expect_finding 1 erreur 'Installation\setup.exe' 'pas un programme Windows'
        ;;
      setup_not_executable)
        chmod -x "$f/Installation/setup.exe"
        expect_finding 1 erreur 'Installation\setup.exe' 'pas un fichier exécutable' --cible linux
        ;;
      catalogue_missing)
        rm "$f/catalogue.chm"
        expect_finding 1 erreur catalogue.chm "n'ouvrirait aucun catalogue"
        ;;
      catalogue_damaged)
        head -c 200 "$source_dir/demo/catalogue.chm" >"$f/catalogue.chm"
        expect_finding 1 erreur catalogue.chm "illisible"
        ;;
      catalogue_path)
        mv "$f" "$work/Lanceur #2"
        f="$work/Lanceur #2"
        expect_finding 1 erreur catalogue.chm 'HTML Help ne peut pas'
        ;;
      autorun_other_program)
        printf '[autorun]\r\nopen=Autre.exe\r\nlabel=Essai\r\n' >"$f/autorun.inf"
        expect_finding 1 erreur 'autorun.inf open=' 'absent du support'
        line=$(grep -F 'avertissement : autorun.inf open= : lance ' "$work/stdout" || true)
        grep -qF 'Autre.exe' <<<"$line" || fail "open= naming another program is not reported"
        ;;
      autorun_icon)
        printf '[autorun]\r\nopen=QuarnInstall.exe\r\nicon=icone.ico\r\nlabel=Essai\r\n' >"$f/autorun.inf"
        expect_finding 1 erreur 'autorun.inf icon=' 'absent du support'
        ;;
      autorun_label)
        printf '[autorun]\r\nopen=QuarnInstall.exe\r\nlabel=Quarn Atelier 2003 Pro\r\n' >"$f/autorun.inf"
        expect_finding 0 avertissement autorun.inf "n'affichera que « Quarn Atelier 20 »"
        ;;
      long_name)
        name=$(printf 'n%.0s' {1..61}).txt
        : >"$f/$name"
        expect_finding 1 erreur "$name" 'Joliet n'
        ;;
      forbidden_character)
        : >"$f/res/a:b.txt"
        expect_finding 1 erreur 'res\a:b.txt' 'caractère interdit'
        ;;
      names_equal_but_case)
        : >"$f/Lisez-moi.txt"
        : >"$f/LISEZ-MOI.txt"
        run 1 "$f"
        [ "$(grep -c 'que par la casse : sous Windows' "$work/stdout")" = 1 ] ||
          fail "the two names are not reported once"
        ;;
      special_file)
        mkfifo "$f/res/tube"
        expect_finding 1 erreur 'res\tube' 'ni fichier ni dossier'
        ;;
      cd_size | dvd_size)
        truncate -s "$([ "$case_name" = cd_size ] && echo 800M || echo 5G)" "$f/donnees.bin"
        if [ "$case_name" = cd_size ]; then
          expect_finding 0 avertissement . 'il faut un DVD'
        else
          expect_finding 1 erreur . 'ne tient ni sur un CD ni sur un DVD'
        fi
        ;;
      *) fail "unknown case" ;;
    esac
    ;;
esac
