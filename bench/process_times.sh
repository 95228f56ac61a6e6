#!/usr/bin/env bash
# Whole-process figures, as medians of several runs (the machine is shared and noisy):
#   start-up to the first frame: veltrane-sim --frames 1 (start-up, one drawn frame, shut-down,
#   exit), and forge writing the whole content pack into a fresh folder.
# usage: bench/process_times.sh BUILD_DIR [RUNS]
set -euo pipefail
build=${1:?usage: process_times.sh BUILD_DIR [RUNS]}
runs=${2:-11}
src=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

median_ms() {  # command... ; prints the median wall time in ms over $runs runs
  local times=()
  for _ in $(seq "$runs"); do
    local t0 t1
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    times+=($(((t1 - t0) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

echo "start-up to first frame (runner, 1 frame): $(median_ms "$build/bin/veltrane-sim" --dir "$build/game" --frames 1 --unpaced --seed 1) ms"
echo "runner, 300 frames of the opening:          $(median_ms "$build/bin/veltrane-sim" --dir "$build/game" --frames 300 --unpaced --seed 1) ms"
echo "forge, whole content pack:                  $(median_ms "$build/bin/forge" --content "$src/content" --out "$out/game") ms"
