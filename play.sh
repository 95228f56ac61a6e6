#!/usr/bin/env bash
# Installs what is missing, builds, makes the content pack and plays.
#   ./play.sh          the game
#   ./play.sh setup    the settings window, on build/game/config.dat and veltrane.ini
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
if [ "${1:-}" = setup ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: the setup window cannot open. build/bin/veltrane-config changes the same"
    echo "settings from a terminal (cd build/game && ../bin/veltrane-config show)."
    exit 1
  fi
  cd build/game
  exec ../bin/veltrane-setup
fi
# No display to open the window on: say so, and show the game instead through the runner, drawn
# offscreen: the opening into the mission select with its demo scene, then a mission played by
# the game's own behaviour code. The pictures go to out/.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  out="$PWD/out"
  mkdir -p "$out"
  echo "No display: neither DISPLAY nor WAYLAND_DISPLAY is set, so the game cannot open its window."
  echo "Running the opening and a demo offscreen with the runner (build/bin/veltrane-sim) instead."
  shots=()
  for frame in 30 170 270 420 600 700; do
    shots+=(--shot "$frame:$out/$(printf 'opening-%03d.png' "$frame")")
  done
  build/bin/veltrane-sim --dir build/game --frames 700 --seed 1 --unpaced "${shots[@]}" >/dev/null
  shots=()
  for frame in 100 250 400 550; do shots+=(--shot "$frame:$out/$(printf 'demo-%03d.png' "$frame")"); done
  # Mission row 6, DUEL_EXT, with the player's soldier handed to the behaviour code.
  build/bin/veltrane-sim --dir build/game --mission 6 --autoplay --frames 550 --seed 1 --unpaced \
    "${shots[@]}" >/dev/null
  echo "Screenshots written to $out/:"
  for f in "$out"/opening-*.png "$out"/demo-*.png; do echo "  $f"; done
  echo "To play, run ./play.sh on a desktop (X11 or Wayland)."
  exit 0
fi
cd build/game
exec ../bin/veltrane
