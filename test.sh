#!/usr/bin/env bash
# Installs what is missing, checks that the code's folders include each other only downward (the
# layers of scripts/layers.py), builds, makes the content pack and runs every test; then runs them
# all again under the address, undefined-behaviour and leak checks, gives each reader of outside
# files a short fuzzing run, and plays every mission under those checks (the soak).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/layers.py
scripts/build.sh
jobs=${VELTRANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -lt 2 ] && jobs=2
(cd build && ctest --output-on-failure -j "$jobs")
scripts/sanitize.sh
scripts/fuzz.sh
scripts/soak.sh
