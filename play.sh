#!/usr/bin/env bash
# Installs what is missing, builds, makes the content pack and plays.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
cd build/game
exec ../bin/veltrane
