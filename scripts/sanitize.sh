#!/usr/bin/env bash
# Builds the game, its tools and the unit tests a second time into build-asan with the address and
# undefined-behaviour checks (every report fatal) and leak checks on, writes the content pack with
# that build, and runs every test through ctest. Any sanitizer report fails the test it occurs in.
#
#   scripts/sanitize.sh [--jobs N] [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
jobs=${VELTRANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "${1:-}" = "--jobs" ]; then jobs=$2; shift 2; fi
[ "$jobs" -lt 2 ] && jobs=2

start=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
cmake --build "$build" --target content | tail -n 1
built=$(date +%s)

# The graphics drivers stay mapped to the end (scripts/keep_modules.c), so what Mesa keeps for the
# life of the process is still reachable when LeakSanitizer looks, rather than a leak from an
# unknown module; the shim must come before the sanitizer runtime, hence verify_asan_link_order=0.
cc -shared -fPIC -O2 -o "$build/libkeep_modules.so" scripts/keep_modules.c
export LD_PRELOAD=$PWD/$build/libkeep_modules.so
#
# The runtime's record of dynamically allocated thread-local blocks guesses a block's size from a
# header glibc no longer writes; on the blocks of the graphics driver's threads it reads a garbage
# size, and the leak check's thread tracer then crashes scanning it (which tests it hits depends
# only on the memory layout, so it moves with the environment). intercept_tls_get_addr=0 drops that
# record; the static thread-local areas and every stack are still scanned.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=report_objects=1:suppressions=$PWD/scripts/lsan.supp
cd "$build"
# The play test drives the real game against the wall clock; the plain build runs it, and under the
# sanitizers the game is too slow for its timed waits.
ctest --output-on-failure -j "$jobs" -E '^e2e\.play$' "$@"
echo "sanitize.sh: built in $((built - start)) s, tests in $(($(date +%s) - built)) s"
