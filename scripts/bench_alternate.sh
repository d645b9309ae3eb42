#!/usr/bin/env bash
# Times builds against each other on a busy machine: every benchmark that
# matches FILTER runs alone, once per build in a shuffled order, ROUNDS times
# over, and the fastest real time of each build counts. A build is a
# zorvane_bench binary, optionally with a library to preload in front of it
# (BINARY or BINARY:LIBRARY), so that one build can be timed on several
# allocators.
#
#   scripts/bench_alternate.sh 4 'evolve/4800' build/a/bench/zorvane_bench \
#       build/a/bench/zorvane_bench:/usr/lib/x86_64-linux-gnu/libjemalloc.so.2
set -euo pipefail
if [ $# -lt 3 ]; then
    echo "usage: $0 ROUNDS FILTER BINARY[:PRELOAD]..." >&2
    exit 2
fi
rounds=$1
filter=$2
shift 2
builds=("$@")
export QT_QPA_PLATFORM=offscreen
names=$("${builds[0]%%:*}" --benchmark_list_tests --benchmark_filter="$filter" 2>/dev/null)
results=$(mktemp)
run=$(mktemp)
trap 'rm -f "$results" "$run"' EXIT
for round in $(seq "$rounds"); do
    for name in $names; do
        for b in $(seq 0 $((${#builds[@]} - 1)) | shuf); do
            build=${builds[$b]}
            preload=""
            [[ $build == *:* ]] && preload=${build#*:}
            LD_PRELOAD=$preload "${build%%:*}" --benchmark_filter="^$name\$" \
                --benchmark_out="$run" --benchmark_out_format=csv >/dev/null 2>&1
            awk -F, -v b="$b" '$2 ~ /^[0-9]+$/ { gsub(/"/, "", $1); print b, $1, $3, $5 }' \
                "$run" >>"$results"
        done
    done
    echo "round $round of $rounds done, load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
done
for b in $(seq 0 $((${#builds[@]} - 1))); do
    echo "build $b: ${builds[$b]}"
done
# The fastest of each benchmark and build, one column per build.
sort -k2,2 -k1,1n "$results" | awk -v n="${#builds[@]}" '
    { key = $2; if (!(key in seen)) { seen[key] = 1; order[++count] = key; unit[key] = $4 }
      i = key SUBSEP $1; if (!(i in best) || $3 < best[i]) best[i] = $3 }
    END { for (k = 1; k <= count; ++k) { key = order[k]; line = sprintf("%-44s", key)
          for (b = 0; b < n; ++b) line = line sprintf(" %10.2f", best[key, b])
          print line " " unit[key] } }'
