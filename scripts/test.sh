#!/usr/bin/env bash
# Builds and runs the whole suite twice: a plain build, and one with
# AddressSanitizer and UndefinedBehaviorSanitizer. Exits non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1

jobs=$(nproc)
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

failed=()
suite() {
    local kind=$1
    shift
    local dir="$root/build/$kind"
    echo "=== $kind build ==="
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null &&
        cmake --build "$dir" -j "$jobs" &&
        ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 ||
        failed+=("$kind")
}

suite plain -DCMAKE_BUILD_TYPE=RelWithDebInfo
suite sanitize -DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=OFF

if [ -x "$root/scripts/fuzz.sh" ]; then
    echo "=== fuzz ==="
    "$root/scripts/fuzz.sh" 60 || failed+=(fuzz)
fi

if [ ${#failed[@]} -ne 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "All suites passed: plain, sanitize$([ -x "$root/scripts/fuzz.sh" ] && echo ', fuzz')."
