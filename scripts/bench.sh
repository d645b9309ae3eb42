#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them: Google Benchmark's
# table, then every figure against its floor or baseline from the same run.
# Extra arguments go to the benchmark program (e.g. --benchmark_filter=interp).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
dir="$root/build/bench"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVANE_BENCH=ON >/dev/null
cmake --build "$dir" --target zorvane_bench
echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) cores"
# Repetitions interleaved across benchmarks, and the fastest of each kept,
# so that a busy moment of the machine skews no single figure.
exec "$dir/bench/zorvane_bench" --benchmark_repetitions=3 \
    --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=false "$@"
