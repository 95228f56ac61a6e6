#!/usr/bin/env bash
# Recorded games played back headless:  play.sh CASE BIN_DIR GAME_DIR
#   NAME            plays NAME.replay unpaced and compares the runner's last line with NAME.json
#   paced           plays the shortest replay on the real clock: the same outcome at real speed
#   changed-mission plays a replay on a game folder whose mission message file was changed:
#                   a warning, and the replay still plays
#   other-settings  plays a replay on a game folder whose config.dat binds the keys otherwise and
#                   turns the mouse faster: the replay keeps the settings it was recorded with
#   options-file    plays every replay on a game folder with an empty veltrane.ini, and one with
#                   a veltrane.ini of every option at its default and a line the game does not
#                   know: the options at their defaults are the game as recorded
#   scaled          plays the game through the menus and a mission with the picture drawn and
#                   shown larger (window, filter and render scale): the same outcome, pointer and all
#   bad-files       broken replay files and missions that do not exist are refused with a reason
#   window          a game played with the real keyboard and mouse in a window (under Xvfb,
#                   driven by xdotool) is recorded, then played back headless to the same end
set -uo pipefail
case_name=$1
sim=$2/veltrane-sim
game=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err"; exit 1; }
# frames_last_second follows the machine's speed, not the game.
machine_free() { sed -E 's/, "frames_last_second": -?[0-9]+//'; }

play() {  # play NAME [runner options...]: plays and checks against NAME.json
  local name=$1
  shift
  "$sim" --dir "$game" --replay "$here/$name.replay" "$@" >"$work/out" 2>"$work/err" \
    || fail "$name: exit code $?"
  tail -n 1 "$work/out" | machine_free >"$work/got"
  machine_free <"$here/$name.json" >"$work/want"
  cmp -s "$work/got" "$work/want" || fail "$name: the game came out differently (re-record with tests/replays/record.sh if the change is meant)
  want: $(cat "$work/want")
  got:  $(cat "$work/got")"
}

refused() {  # refused WHAT MESSAGE FILE: the runner must fail with MESSAGE on its error output
  "$sim" --dir "$game" --replay "$3" >"$work/out" 2>"$work/err"
  local rc=$?
  [ $rc -eq 2 ] || fail "$1: exit code $rc, not 2"
  grep -qF -- "$2" "$work/err" || fail "$1: no \"$2\" on the error output"
}

case "$case_name" in
  paced)
    play menus
    ;;
  other-settings)
    mkdir -p "$work/game"
    for f in "$game"/*; do [ "$(basename "$f")" = config.dat ] || ln -s "$f" "$work/game/"; done
    # Forward and backward change places (bytes 4 and 5), mouse sensitivity (byte 18) doubles.
    python3 -c 'import sys; b = bytearray(open(sys.argv[1], "rb").read()); b[4], b[5] = b[5], b[4]; b[18] = min(255, b[18] * 2); open(sys.argv[2], "wb").write(b)' \
      "$game/config.dat" "$work/game/config.dat"
    cmp -s "$game/config.dat" "$work/game/config.dat" && fail "config.dat was not changed"
    game=$work/game
    play training --unpaced
    ;;
  options-file)
    mkdir -p "$work/game"
    for f in "$game"/*; do [ "$(basename "$f")" = veltrane.ini ] || ln -s "$f" "$work/game/"; done
    : >"$work/game/veltrane.ini"
    game=$work/game
    for r in "$here"/*.replay; do play "$(basename "$r" .replay)" --unpaced; done
    { echo "# every option at its default"
      "$(dirname "$sim")/veltrane-config" options | sed -n 's/^\([a-z0-9_]*\) = /\1 = /p'
      echo "no_such_option = 1"; } >"$work/game/veltrane.ini"
    grep -q "^sound_volume = 100$" "$work/game/veltrane.ini" || fail "no option lines were written"
    play training --unpaced
    grep -q 'veltrane.ini:[0-9]*: unknown option "no_such_option"' "$work/err" \
      || fail "the runner did not report the unknown option"
    ;;
  scaled)
    for name in menus training; do
      play "$name" --unpaced --window-scale 3 --scale-filter integer --render-scale 2
    done
    ;;
  changed-mission)
    # A game folder of links to the real one, with the training mission's message file changed.
    mkdir -p "$work/game/data"
    for f in "$game"/*; do [ "$(basename "$f")" = data ] || ln -s "$f" "$work/game/"; done
    for f in "$game"/data/*; do [ "$(basename "$f")" = map0 ] || ln -s "$f" "$work/game/data/"; done
    mkdir "$work/game/data/map0"
    for f in "$game"/data/map0/*; do ln -s "$f" "$work/game/data/map0/"; done
    rm "$work/game/data/map0/tr.msg"
    { cat "$game/data/map0/tr.msg"; echo "a line added later"; } >"$work/game/data/map0/tr.msg"
    game=$work/game
    play training
    grep -q "warning: the mission's files differ from the recording" "$work/err" \
      || fail "no warning about the changed mission"
    ;;
  bad-files)
    good=$here/training.replay
    refused "missing file" "cannot be read" "$work/none.replay"
    sed '1s/ 1$/ 7/' "$good" >"$work/v7.replay"
    refused "wrong version" "replay format version 7; this runner plays version 1" "$work/v7.replay"
    head -n $(( $(wc -l <"$good") / 2 )) "$good" >"$work/cut.replay"
    refused "truncated" "the file is cut short" "$work/cut.replay"
    head -c $(( $(wc -c <"$good") / 2 + 3 )) "$good" >"$work/cut.replay"
    refused "cut inside a line" "line " "$work/cut.replay"
    awk '/^f /{n++} n==2 && /^f / {sub(/^f [0-9]+/, "f 1")} {print}' "$good" >"$work/order.replay"
    refused "frame out of order" "is out of order" "$work/order.replay"
    sed 's/^mission .*/mission row 58/' "$good" >"$work/row.replay"
    refused "no such row" "mission row 58 does not exist" "$work/row.replay"
    sed 's/^mission .*/mission addon no such add-on/' "$good" >"$work/addon.replay"
    refused "no such add-on" "no add-on listed as \"no such add-on\"" "$work/addon.replay"
    head -c 3000 /dev/urandom >"$work/noise.replay"
    refused "noise" "not a replay file" "$work/noise.replay"
    "$sim" --dir "$game" --replay "$good" --script "$good" >/dev/null 2>&1 && fail "--replay with --script accepted"
    # A recording whose digest disagrees with the game: the runner says where, and fails.
    awk '/^d / && !done {sub(/ [0-9a-f]+$/, " 0000000000000000"); done=1} {print}' "$good" >"$work/div.replay"
    "$sim" --dir "$game" --replay "$work/div.replay" --unpaced >"$work/out" 2>"$work/err"
    [ $? -eq 1 ] || fail "a diverging replay did not fail with exit code 1"
    grep -q "diverged at frame 100" "$work/err" || fail "the divergence is not placed at frame 100"
    ;;
  window)
    command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "skipped: no Xvfb/xdotool"; exit 77; }
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    # A machine busy with the other tests may take seconds for either: wait as the other window
    # tests do, 20 s for the server and 60 s for the window.
    for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=:$(cat "$work/display")
    # Frames run only while the window has the focus; a bare Xvfb gives it at once.
    timeout 120 "$sim" --dir "$game" --mission 1 --seed 3 --window --frames 300 \
      --record "$work/w.replay" >"$work/rec" 2>"$work/err" &
    player=$!
    window=""
    for _ in $(seq 600); do
      window=$(xdotool search --name Veltrane 2>/dev/null | head -n 1) && [ -n "$window" ] && break
      kill -0 $player 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$window" ] || fail "no game window"
    sleep 0.5
    xdotool mousemove --window "$window" 320 240 keydown w
    sleep 0.6
    xdotool mousemove_relative 40 -30 mousedown 1
    sleep 0.4
    xdotool mouseup 1 keyup w key space mousemove_relative -- -70 10
    sleep 0.3
    xdotool key r
    wait $player || fail "recording: exit code $?"
    grep -q '^f .*+87' "$work/w.replay" || fail "the W key was not recorded"
    grep -q '^f .*@' "$work/w.replay" || fail "no pointer motion was recorded"
    tail -n 1 "$work/rec" | machine_free >"$work/want"
    "$sim" --dir "$game" --replay "$work/w.replay" --unpaced >"$work/out" 2>"$work/err" \
      || fail "playback: exit code $?"
    tail -n 1 "$work/out" | machine_free >"$work/got"
    cmp -s "$work/got" "$work/want" || fail "the playback came out differently
  recorded: $(cat "$work/want")
  played:   $(cat "$work/got")"
    ;;
  *)
    [ -f "$here/$case_name.replay" ] || { echo "unknown case $case_name"; exit 2; }
    play "$case_name" --unpaced
    ;;
esac
echo "ok: $case_name"
