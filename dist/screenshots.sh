#!/usr/bin/env bash
# Makes the screenshots of the AppStream metainfo with the runner, offscreen and seeded, so the
# same content always gives the same pictures:  dist/screenshots.sh [BIN_DIR GAME_DIR]
# They go to dist/screenshots/, to be published where the metainfo's addresses point.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bin}
game=${2:-build/game}
out=dist/screenshots
mkdir -p "$out"
export SDL_AUDIODRIVER=dummy
# The opening's credits over the alley fight, then the mission select over its demo scene.
"$bin/veltrane-sim" --dir "$game" --frames 650 --seed 1 --unpaced \
  --shot "170:$out/opening.png" --shot "650:$out/mission-select.png" >/dev/null
# Row 5, the warehouse at night, played by the behaviour code: a burst across the yard.
"$bin/veltrane-sim" --dir "$game" --mission 5 --autoplay --frames 600 --seed 1 --unpaced \
  --shot "600:$out/mission.png" >/dev/null
ls -l "$out"
