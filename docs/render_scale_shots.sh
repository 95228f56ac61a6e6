#!/usr/bin/env bash
# Makes the README's pair of pictures of render_scale with the runner, offscreen and seeded, so the
# same content always gives the same pictures:  docs/render_scale_shots.sh [BIN_DIR GAME_DIR]
# The same moment of a mission, drawn at 1 x and at 2 x; the same part of each, the 1 x one scaled
# up smoothly the way a window twice 640 x 480 shows it. Needs ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/bin}
game=${2:-build/game}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
# Row 5, the warehouse at night, played by the behaviour code: smoke, a cartridge, the panels.
for scale in 1 2; do
  "$bin/veltrane-sim" --dir "$game" --mission 5 --autoplay --frames 600 --seed 1 --unpaced \
    --render-scale "$scale" --shot "600:$work/$scale.png" >/dev/null
done
# The right half of the lower part: 320 x 260 of the picture's pixels, 640 x 520 on the screen.
convert "$work/1.png" -crop 320x260+320+220 +repage -filter Triangle -resize 200% \
  -strip docs/render-scale-1.png
convert "$work/2.png" -crop 640x520+640+440 +repage -strip docs/render-scale-2.png
ls -l docs/render-scale-1.png docs/render-scale-2.png
