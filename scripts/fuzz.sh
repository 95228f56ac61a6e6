#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz (clang 14, address and undefined-behaviour checks,
# leak checks) and runs every one for a bounded time, several at once over the cores.
#
#   scripts/fuzz.sh                 short mode: about 20 s per target (what ./test.sh runs)
#   scripts/fuzz.sh --long          until each target has made a million executions, in parallel
#                                   workers, at most an hour per target
#   --seconds N   time per target (short mode; or VELTRANE_FUZZ_SECONDS) or the cap per target
#                 (long mode)
#   --runs N      executions per target in long mode (default 1000000)
#   --jobs N      processes at once (default: VELTRANE_JOBS, else the number of cores)
#   --targets "a b"  only these targets (names as in build-fuzz/fuzz_targets.txt)
#   --game DIR    content pack to make the seeds from (default build/game, else built here)
#   --report      only print the table of the last run's logs
#
# Seeds are rewritten from the content pack on every run into build-fuzz/seeds; what the long runs
# find stays in build-fuzz/corpus (short runs start afresh), crashes in build-fuzz/crashes/<target>/,
# logs in build-fuzz/logs. The table of executions goes to build-fuzz/fuzz_summary.txt. Exits non-zero
# when any target crashed, leaked, hung or tripped a sanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-fuzz

mode=short
seconds=""
runs=1000000
jobs=${VELTRANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
targets=""
game=""
report_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --long) mode=long ;;
    --short) mode=short ;;
    --seconds) seconds=$2; shift ;;
    --runs) runs=$2; shift ;;
    --jobs) jobs=$2; shift ;;
    --targets) targets=$2; shift ;;
    --game) game=$2; shift ;;
    --report) report_only=1 ;;
    *) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ -z "$seconds" ] && { [ "$mode" = short ] && seconds=${VELTRANE_FUZZ_SECONDS:-20} || seconds=3600; }
[ "$jobs" -lt 1 ] && jobs=1

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The fuzz build and the seed corpus, written afresh from the content pack.
build_and_seed() {
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELTRANE_FUZZ=ON >/dev/null
  cmake --build "$build" -j "$jobs" --target fuzzers
  if [ -z "$game" ]; then
    game=$root/build/game
    if [ ! -f "$game/config.dat" ]; then
      cmake --build "$build" -j "$jobs" --target content >/dev/null
      game=$build/game
    fi
  fi
  rm -rf "$build/seeds"
  "$build/bin/fuzz_make_seeds" "$game" "$build/seeds"
}

# One target: its own corpus and crash folders, the dictionary if it has one. In long mode the
# million executions are shared out over workers that use the same corpus.
run_target() {
  local t=$1 workers=$2
  local corpus=$build/corpus/$t crashes=$build/crashes/$t log=$build/logs/$t.log
  # A short run starts from the seeds alone, so that its time stays bounded whatever earlier long
  # runs gathered (some inputs cost seconds each); long runs build on their corpus.
  if [ "$mode" = short ]; then
    corpus=$build/corpus-short/$t
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus" "$crashes"
  rm -f "$log" "$build/logs/$t".*.log
  local flags=(-timeout=30 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/")
  [ -f "$root/fuzz/dict/$t.dict" ] && flags+=(-dict="$root/fuzz/dict/$t.dict")
  local rc=0
  if [ "$mode" = short ]; then
    "$build/bin/fuzz_$t" "${flags[@]}" -max_total_time="$seconds" "$corpus" "$build/seeds/$t" \
      >"$log" 2>&1 || rc=$?
  else
    local per=$(( (runs + workers - 1) / workers ))
    (cd "$build/logs" && "$build/bin/fuzz_$t" "${flags[@]}" -runs="$per" -max_total_time="$seconds" \
      -jobs="$workers" -workers="$workers" "$corpus" "$build/seeds/$t" >"$log" 2>&1) || rc=$?
    # Each worker writes fuzz-<n>.log beside the main log.
    for w in "$build/logs"/fuzz-*.log; do [ -f "$w" ] && mv "$w" "$build/logs/$t.${w##*/fuzz-}"; done
  fi
  echo "$rc" >"$build/logs/$t.rc"
}

run_all() {
  mkdir -p "$build/logs" "$build/corpus" "$build/crashes"
  if [ "$mode" = short ]; then
    local running=0
    for t in $targets; do
      run_target "$t" 1 &
      running=$((running + 1))
      if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
    done
    wait
  else
    # Targets one after another, each with every core: the slow ones still reach their count.
    for t in $targets; do run_target "$t" "$jobs"; done
  fi
}

# Executions and seconds of a target, summed over its workers. With workers, the main log repeats
# each worker's log, so only the workers' own logs are counted.
figures() {
  local t=$1 logs=("$build/logs/$t".*.log)
  [ -f "${logs[0]}" ] || logs=("$build/logs/$t.log")
  cat "${logs[@]}" 2>/dev/null |
    awk '/^Done [0-9]+ runs in [0-9]+ second/ { runs += $2; if ($5 > secs) secs = $5 }
         END { printf "%d %d", runs, secs }'
}

# The table of the last run; sets `failed` when any target crashed, leaked, hung or tripped a
# sanitizer.
failed=0
summary() {
  printf "mode %s, %s s per target, %d jobs, built in %d s\n" "$mode" "$seconds" "$jobs" $((built - start))
  printf "%-14s %12s %8s %10s %8s  %s\n" target executions seconds exec/s corpus result
  for t in $targets; do
    read -r n s <<<"$(figures "$t")"
    local rc result=ok rate=0
    rc=$(cat "$build/logs/$t.rc" 2>/dev/null || echo 1)
    if [ "$rc" != 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer)|runtime error:|SUMMARY: " \
        "$build/logs/$t.log" "$build/logs/$t".*.log 2>/dev/null; then
      result="FAILED (see $build/logs/$t.log, $build/crashes/$t/)"
      failed=1
    fi
    [ "$s" -gt 0 ] && rate=$((n / s))
    local corpus=$build/corpus/$t
    [ "$mode" = short ] && corpus=$build/corpus-short/$t
    printf "%-14s %12d %8d %10d %8d  %s\n" "$t" "$n" "$s" "$rate" "$(ls "$corpus" 2>/dev/null | wc -l)" "$result"
  done
  printf "total %d s\n" $(( $(date +%s) - start ))
}

start=$(date +%s)
if [ "$report_only" = 0 ]; then
  build_and_seed
fi
[ -z "$targets" ] && targets=$(cat "$build/fuzz_targets.txt")
built=$(date +%s)
[ "$report_only" = 0 ] && run_all
summary >"$build/fuzz_summary.txt"
cat "$build/fuzz_summary.txt"
exit "$failed"
