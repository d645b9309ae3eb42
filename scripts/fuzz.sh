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

mkdir -p "$dir/logs"
pids=()
for t in "${targets[@]}"; do
    mkdir -p "$dir/corpus/$t" "$dir/artifacts/$t"
    "$dir/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -dict="$root/fuzz/turtle.dict" -artifact_prefix="$dir/artifacts/$t/" \
        -print_final_stats=1 "$dir/corpus/$t" "$root/fuzz/corpus/$t" \
        >"$dir/logs/$t.log" 2>&1 &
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
