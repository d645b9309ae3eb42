#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs them all at
# once, each for the given number of seconds (default 60). Fails on any crash,
# leak, time-out or out-of-memory, naming the input that caused it.
#
# The seed corpus in fuzz/corpus/<target> is only read; what a run discovers
# goes to build/fuzz/corpus/<target> and carries over to the next run.
set -uo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build/fuzz"

targets=()
for seeds in "$root"/fuzz/corpus/*/; do
    targets+=("$(basename "$seeds")")
done

cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DZORVANE_FUZZ=ON -DZORVANE_GUI=OFF -DZORVANE_BENCH=OFF >/dev/null || exit 1
cmake --build "$dir" --target "${targets[@]}" || exit 1

# A smaller quarantine keeps five fuzzers within a small CI machine's memory
# (about 100 MB each instead of 500 MB).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=32"

# fuzz TARGET SECONDS [OPTION...]: one run of a target on its corpora.
fuzz() {
    local t=$1 time=$2
    shift 2
    "$dir/fuzz/$t" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
        -dict="$root/fuzz/turtle.dict" -artifact_prefix="$dir/artifacts/$t/" \
        -print_final_stats=1 "$@" "$dir/corpus/$t" "$root/fuzz/corpus/$t"
}

mkdir -p "$dir/logs"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$dir/corpus/$t" "$dir/artifacts/$t"
    if [ "$t" = fuzz_session_open ]; then
        # A session file is many pages long, and libFuzzer lets its inputs grow
        # slowly: the second half of the time tries inputs up to the largest
        # seed's size from the start. (0 seconds would mean no limit.)
        first=$((seconds / 2 > 0 ? seconds / 2 : 1))
        second=$((seconds - first > 0 ? seconds - first : 1))
        { fuzz "$t" "$first" && fuzz "$t" "$second" -len_control=0; } \
            >"$dir/logs/$t.log" 2>&1 &
    else
        fuzz "$t" "$seconds" >"$dir/logs/$t.log" 2>&1 &
    fi
    pids+=($!)
done

failed=()
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz $t: $(grep -a 'DONE' "$dir/logs/$t.log" | tail -n 1)"
    else
        failed+=("$t")
        echo "fuzz $t FAILED; log $dir/logs/$t.log, input in $dir/artifacts/$t/:"
        tail -n 40 "$dir/logs/$t.log"
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "fuzz: FAILED ${failed[*]}"
    exit 1
fi
