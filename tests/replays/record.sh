#!/usr/bin/env bash
# Re-records every game of cases.txt: NAME.replay and NAME.json, from NAME.script.
#   tests/replays/record.sh [BIN_DIR [GAME_DIR]]     (default: build/bin and build/game)
# Run it after a change of behaviour that is meant to alter how these games play out, and say in
# the commit why the outcomes changed (git diff tests/replays/*.json shows how).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=$(cd "${1:-$root/build/bin}" && pwd)
game=$(cd "${2:-$root/build/game}" && pwd)
while IFS='|' read -r name options frames; do
  name=${name//[[:space:]]/}
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  # shellcheck disable=SC2086  # the options are words
  "$bin/veltrane-sim" --dir "$game" $options --frames $frames --unpaced \
    --script "$here/$name.script" --record "$here/$name.replay" >"$here/$name.out"
  tail -n 1 "$here/$name.out" >"$here/$name.json"
  rm "$here/$name.out"
  echo "$name: $(cat "$here/$name.json")"
done <"$here/cases.txt"
