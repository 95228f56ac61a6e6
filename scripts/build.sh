#!/usr/bin/env bash
# Configures and builds the game, the runner, the tools and the tests into build/, then makes the
# playable folder build/game/ with the content pack. Shared by play.sh and test.sh.
# VELTRANE_JOBS=N builds with N jobs instead of one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VELTRANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -lt 2 ] && jobs=2
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cmake --build build --target content
