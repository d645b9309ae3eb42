#!/usr/bin/env bash
# Builds and runs the whole suite twice, a plain build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the test programs in a
# ThreadSanitizer build. Exits non-zero on any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" || exit 1

jobs=$(nproc)
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export TSAN_OPTIONS="suppressions=$root/tests/tsan.supp:second_deadlock_stack=1"

failed=()
# suite KIND CMAKE_OPTION... [-- CTEST_OPTION...]
suite() {
    local kind=$1
    shift
    local configure=() run=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        configure+=("$1")
        shift
    done
    [ $# -gt 0 ] && shift
    run=("$@")
    local dir="$root/build/$kind"
    echo "=== $kind build ==="
    cmake -S "$root" -B "$dir" -G Ninja "${configure[@]}" >/dev/null &&
        cmake --build "$dir" -j "$jobs" &&
        "${run_prefix[@]}" ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 900 \
            "${run[@]}" ||
        failed+=("$kind")
}

run_prefix=()
suite plain -DCMAKE_BUILD_TYPE=RelWithDebInfo
suite sanitize -DCMAKE_BUILD_TYPE=Debug -DZORVANE_SANITIZE=ON -DZORVANE_BENCH=OFF

# ThreadSanitizer runs every test program (each labelled with its name,
# test_session among them once it exists), but not:
# - the end-to-end scripts (unlabelled), which drive the real program under
#   Xvfb with waits sized for an uninstrumented one, and install and pack it:
#   the GUI tests run the same windows' code in-process;
# - the window soak, whose check that memory stays flat measures
#   ThreadSanitizer's shadow memory, and whose 1000 cycles take minutes
#   there: the same commands run in the GUI tests;
# - the fuzzers, which need AddressSanitizer, and the benchmarks.
# GCC 12's ThreadSanitizer stops at start ("unexpected memory mapping") on
# kernels that randomise mmap with more bits than its memory layout allows;
# without address randomisation (where a container permits it) it always fits.
run_prefix=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
    run_prefix=(setarch "$(uname -m)" -R)
fi
suite tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVANE_TSAN=ON -DZORVANE_BENCH=OFF \
    -- -L '^test_' -E '^Soak\.EvolveRevertMutateCopyPasteKeepEveryLiferWhole$'

if [ -x "$root/scripts/fuzz.sh" ]; then
    echo "=== fuzz ==="
    "$root/scripts/fuzz.sh" 60 || failed+=(fuzz)
fi

if [ ${#failed[@]} -ne 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "All suites passed: plain, sanitize, tsan$([ -x "$root/scripts/fuzz.sh" ] && echo ', fuzz')."
