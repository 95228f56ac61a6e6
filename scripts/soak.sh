#!/usr/bin/env bash
# The soak: under the address, undefined-behaviour and leak checks (the build-asan tree that
# scripts/sanitize.sh also uses), one process plays every built-in mission and every add-on of the
# content pack for 3000 frames each with the player on autoplay, back through the mission select
# between them, 100 mission loads in all. Fails on any sanitizer report or leak, on a mission that
# cannot be loaded, and when the resident size after the last load is more than 10 % above that
# after the first.
#
#   scripts/soak.sh [--jobs N] [--frames N] [--loads N]
#   (or VELTRANE_SOAK_FRAMES / VELTRANE_SOAK_LOADS in the environment)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
jobs=${VELTRANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
frames=${VELTRANE_SOAK_FRAMES:-3000}
loads=${VELTRANE_SOAK_LOADS:-100}
while [ $# -gt 0 ]; do
  case "$1" in
    --jobs) jobs=$2; shift ;;
    --frames) frames=$2; shift ;;
    --loads) loads=$2; shift ;;
    *) echo "soak.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ "$jobs" -lt 2 ] && jobs=2

start=$(date +%s)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs" --target veltrane-soak forge
cmake --build "$build" --target content | tail -n 1
built=$(date +%s)

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
# A small quarantine: with the default 256 MB of freed memory held back, the resident size would
# measure the sanitizer rather than the game. Use after free of recent blocks is still caught.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:quarantine_size_mb=4
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
log=$build/soak.log
rc=0
"$build/bin/veltrane-soak" --dir "$build/game" --frames "$frames" --loads "$loads" >"$log" 2>&1 || rc=$?
tail -n 3 "$log"
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$log"; then
  echo "soak.sh: sanitizer report, see $log" >&2
  rc=1
fi
echo "soak.sh: built in $((built - start)) s, soak in $(($(date +%s) - built)) s, exit $rc"
exit "$rc"
