#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz (clang) and runs them.
#   scripts/fuzz.sh                  each target for a minute, from its seed corpus
#   scripts/fuzz.sh --replay         every seed and kept regression input, then a short bounded
#                                    run per target; what the test command runs
#   scripts/fuzz.sh --long TARGET N  N executions of one target on two workers
# New inputs go to a temporary corpus, never into the committed one; crash inputs are left in
# build-fuzz/artifacts. QUARN_FUZZ_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

targets=(fuzz_dib_read fuzz_bmp_stream fuzz_jpeg_convert fuzz_profile fuzz_paths fuzz_chm_archive)
build=${QUARN_FUZZ_BUILD:-$PWD/build-fuzz}
artifacts=$build/artifacts

# Longest input worth trying: pictures need room for headers, tables and a few rows.
max_len() {
    case $1 in
    fuzz_dib_read | fuzz_bmp_stream) echo 4096 ;;
    fuzz_jpeg_convert) echo 8192 ;;
    fuzz_chm_archive) echo 16384 ;;
    *) echo 1000 ;;
    esac
}

build_targets() {
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
        -DCMAKE_CXX_COMPILER=clang++ -DQUARN_FUZZ=ON -DQUARN_SANITIZE=OFF >/dev/null
    cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
    mkdir -p "$artifacts"
}

# Seed directories of a target that exist: the committed corpus and the kept crash inputs.
seed_dirs() {
    local dir
    for dir in tests/fuzz/corpus/$1 tests/fuzz/regressions/$1; do
        if [ -d "$root/$dir" ]; then echo "$root/$dir"; fi
    done
}

# The target's scratch corpus comes first, so that new inputs land there.
fuzz() { # target, corpus dir, options...
    local target=$1 corpus=$2
    shift 2
    mapfile -t seeds < <(seed_dirs "$target")
    "$build/tests/fuzz/$target" -max_len="$(max_len "$target")" -timeout=10 \
        -artifact_prefix="$artifacts/$target-" "$@" "$corpus" "${seeds[@]}"
}

mode=${1:-}
build_targets
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
case $mode in
--replay)
    for target in "${targets[@]}"; do
        mkdir -p "$scratch/$target"
        start=$SECONDS
        # A fixed seed makes the run the same each time; the loose time limit keeps a loaded
        # machine from failing it, a picture just under the writer's size cap takes a second.
        if ! fuzz "$target" "$scratch/$target" -runs=2000 -seed=1 -timeout=60 \
            >"$scratch/$target.log" 2>&1; then
            cat "$scratch/$target.log"
            echo "$target: FAILED (inputs in $artifacts)"
            exit 1
        fi
        echo "$target: $(grep -o 'Done [0-9]* runs' "$scratch/$target.log") in $((SECONDS - start)) s"
    done
    ;;
--long)
    target=${2:?target}
    runs=${3:?number of executions}
    mkdir -p "$scratch/corpus"
    # Two workers on two cores, each doing half the executions; their logs are fuzz-N.log.
    (cd "$scratch" && fuzz "$target" "$scratch/corpus" -runs=$((runs / 2)) -jobs=2 -workers=2 \
        -print_final_stats=1 >/dev/null 2>&1) || true
    cat "$scratch"/fuzz-*.log | grep -E 'Done|ERROR|SUMMARY|Test unit written' || true
    ;;
"")
    for target in "${targets[@]}"; do
        mkdir -p "$scratch/$target"
        echo "== $target =="
        fuzz "$target" "$scratch/$target" -max_total_time=60 -print_final_stats=1 2>&1 |
            grep -E 'Done|ERROR|SUMMARY|Test unit written'
    done
    ;;
*)
    sed -n '2,8p' "$0"
    exit 2
    ;;
esac
