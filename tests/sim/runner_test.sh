#!/usr/bin/env bash
# The runner end to end, offscreen:  runner_test.sh CASE BIN_DIR GAME_DIR [SOURCE_DIR]
set -uo pipefail
case_name=$1
sim=$(cd "$2" && pwd)/veltrane-sim
game=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && grep -v ALSA "$work/err" | sed 's/^/  stderr: /'; exit 1; }

# watched_yard SOURCE_DIR: a game folder of the installed data and a copy of the docs' worked
# example to edit, for the runner's watch mode.
watched_yard() {
  [ -d "${1}/content/addons/yard" ] || fail "no source folder given"
  mkdir -p "$work/game/addon"
  ln -s "$game/data" "$work/game/data"
  cp "$game/config.dat" "$work/game/"
  cp -r "$1/content/addons/yard" "$work/yard"
}
seen() { grep -c -- "$1" "$work/err"; }
wait_for() {  # wait_for TEXT COUNT: until the runner (process $pid) has said TEXT COUNT times
  for _ in $(seq 300); do
    [ "$(seen "$1")" -ge "$2" ] && return 0
    kill -0 "$pid" 2>/dev/null || fail "the runner ended, waiting for: $1"
    sleep 0.1
  done
  fail "the runner never said: $1"
}

case "$case_name" in
  json)
    "$sim" --dir "$game" --frames 100 --unpaced --seed 7 >"$work/out" 2>"$work/err" || fail "exit code $?"
    last=$(tail -n 1 "$work/out")
    for field in frame game_state player mission_result mission_frames shots_fired shots_hit \
                 kills head_shots; do
      echo "$last" | grep -q "\"$field\": -\?[0-9]" || fail "no $field in: $last"
    done
    echo "$last" | grep -q '"frame": 100,' || fail "not 100 frames: $last"
    echo "$last" | python3 -c 'import json, sys; json.loads(sys.stdin.read())' || fail "not JSON: $last"
    ;;
  deterministic)
    printf '1 down W\n5 move 40 0\n9 press SPACE\n30 click 320 240\n' >"$work/script"
    for run in 1 2; do
      "$sim" --dir "$game" --frames 60 --unpaced --seed 123 --script "$work/script" \
        >"$work/out$run" 2>"$work/err" || fail "run $run: exit code $?"
      tail -n 1 "$work/out$run" >"$work/run$run"
    done
    cmp -s "$work/run1" "$work/run2" || fail "two runs differ: $(cat "$work/run1") / $(cat "$work/run2")"
    ;;
  bad-script)
    printf '1 down W\n2 jump SPACE\n' >"$work/script"
    "$sim" --dir "$game" --frames 5 --unpaced --script "$work/script" >/dev/null 2>"$work/err"
    rc=$?
    [ $rc -ne 0 ] || fail "a bad script was accepted"
    grep -q "line 2: unknown action" "$work/err" || fail "the error does not name line 2"
    "$sim" --frames x >/dev/null 2>&1 && fail "a bad frame count was accepted"
    ;;
  shot)
    "$sim" --dir "$game" --frames 3 --unpaced --seed 1 --shot "2:$work/a.png" >/dev/null 2>"$work/err" \
      || fail "exit code $?"
    [ -s "$work/a.png" ] || fail "no picture written"
    head -c 24 "$work/a.png" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a0000000d4948445200000280000001e0' \
      || fail "not a 640 x 480 PNG"
    ;;
  pad-menus)
    # A pad alone: the opening skipped, the first row pointed at and opened, the mission begun,
    # and left again with Start.
    printf '10 pad a press\n20 pad left_y -100\n25 pad left_y 0\n30 pad a press\n40 pad a press\n80 pad start press\n' \
      >"$work/script"
    for frames in 60 100; do
      "$sim" --dir "$game" --frames $frames --unpaced --seed 1 --script "$work/script" \
        >"$work/out" 2>"$work/err" || fail "exit code $?"
      tail -n 1 "$work/out" >"$work/last$frames"
    done
    grep -q '"game_state": 3, "player": 0,' "$work/last60" || fail "no mission by frame 60: $(cat "$work/last60")"
    grep -q '"game_state": 1,' "$work/last100" || fail "Start did not leave the mission: $(cat "$work/last100")"
    ;;
  pad-unplug)
    # Unplugged while firing, the pad lets go of the fire key then and there, as a mouse button let
    # go would; plugged in again during play, a new pad fires again.
    run() {  # run NAME LINES...: the last line of a training run with that script
      local name=$1
      shift
      printf '%s\n' "$@" >"$work/$name.script"
      "$sim" --dir "$game" --mission 0 --frames 120 --unpaced --seed 5 --script "$work/$name.script" \
        >"$work/out" 2>"$work/err" || fail "$name: exit code $?"
      tail -n 1 "$work/out" | sed -E 's/, "frames_last_second": -?[0-9]+//' >"$work/$name"
    }
    run pad '10 pad right_trigger down' '40 pad unplug'
    run mouse '10 down LBUTTON' '40 up LBUTTON'
    run held '10 pad right_trigger down'
    cmp -s "$work/pad" "$work/mouse" || fail "unplugging is not letting go: $(cat "$work/pad") / $(cat "$work/mouse")"
    cmp -s "$work/pad" "$work/held" && fail "the unplugged pad went on firing: $(cat "$work/pad")"
    grep -q '"shots_fired": 0,' "$work/pad" && fail "nothing was fired: $(cat "$work/pad")"
    run replug '10 pad right_trigger down' '40 pad unplug' '60 pad plug' '70 pad right_trigger down'
    run mouse2 '10 down LBUTTON' '40 up LBUTTON' '70 down LBUTTON'
    cmp -s "$work/replug" "$work/mouse2" || fail "a pad plugged in again: $(cat "$work/replug") / $(cat "$work/mouse2")"
    ;;
  pad-replay)
    # A game played with a pad, from the opening into a mission, recorded and played back: the
    # recording holds keys and pointer only, and plays back without any pad.
    printf '%s\n' '10 pad a press' '20 pad left_y -100' '25 pad left_y 0' '30 pad a press' \
      '40 pad a press' '60 pad left_y -100' '60 pad right_x 60' '90 pad left_x 50' \
      '100 pad right_trigger down' '120 pad right_x -30' '130 pad right_y 40' '140 pad x press' \
      '150 pad a press' '160 pad right_trigger up' '160 pad left_y 0' >"$work/script"
    "$sim" --dir "$game" --frames 200 --unpaced --seed 9 --script "$work/script" \
      --record "$work/pad.replay" >"$work/rec" 2>"$work/err" || fail "recording: exit code $?"
    grep -q '^f .*+87' "$work/pad.replay" || fail "the move stick was not recorded as W"
    grep -q '^f .*@32[45],240' "$work/pad.replay" || fail "the look stick was not recorded as pointer motion"
    grep -q '^f .*pad' "$work/pad.replay" && fail "the recording speaks of the pad"
    "$sim" --dir "$game" --replay "$work/pad.replay" --unpaced >"$work/out" 2>"$work/err" \
      || fail "playback: exit code $?"
    [ "$(tail -n 1 "$work/out")" = "$(tail -n 1 "$work/rec")" ] \
      || fail "the playback came out differently: $(tail -n 1 "$work/rec") / $(tail -n 1 "$work/out")"
    ;;
  pad-rest)
    # Sticks resting a little off centre, as worn ones do: inside the dead zones nothing reaches
    # the game, so the recording holds no input at all.
    printf '%s\n' '1 pad left_x 12' '1 pad left_y -15' '1 pad right_x -10' '1 pad right_y 8' \
      '1 pad left_trigger 25' >"$work/script"
    "$sim" --dir "$game" --mission 0 --frames 100 --unpaced --seed 2 --script "$work/script" \
      --record "$work/rest.replay" >/dev/null 2>"$work/err" || fail "exit code $?"
    grep -q '^f ' "$work/rest.replay" && fail "a resting pad made input: $(grep '^f ' "$work/rest.replay" | head -n 3)"
    # With the pads turned off in veltrane.ini, a script that plays one is refused.
    mkdir -p "$work/game"
    for f in "$game"/*; do [ "$(basename "$f")" = veltrane.ini ] || ln -s "$f" "$work/game/"; done
    echo "pad = off" >"$work/game/veltrane.ini"
    "$sim" --dir "$work/game" --frames 5 --unpaced --script "$work/script" >/dev/null 2>"$work/err"
    rc=$?
    [ $rc -eq 2 ] || fail "pad = off: exit code $rc, not 2"
    grep -q "pad = off in veltrane.ini" "$work/err" || fail "pad = off: no reason given"
    ;;
  watch)
    # The worked example of docs/addons.md played while its source is edited: an edit with an
    # error keeps the build playing, a good edit starts the mission again with the change (the
    # player's character type, so the hit points tell which build plays).
    watched_yard "${4:-}"
    (cd "$work" && exec "$sim" --dir game --addon 0 --watch yard --frames 100000 --seed 1 \
      >"$work/out" 2>"$work/err") &
    pid=$!
    wait_for "yard.mif built in" 1
    echo "humn @nobody 0 1 0" >>"$work/yard/mission.mission"
    wait_for "the last good build plays on" 1
    grep -q "yard/mission.mission: line $(wc -l <"$work/yard/mission.mission"): unknown word 'humn'" \
      "$work/err" || fail "the error does not name its source line"
    [ "$(seen "starts again")" -eq 0 ] || fail "a build with errors restarted the mission"
    sed -i -e '$d' -e 's/^profile @you type=28 /profile @you type=9 /' "$work/yard/mission.mission"
    wait_for "the mission starts again" 1
    sleep 1
    kill -TERM "$pid"
    wait "$pid" || fail "exit code $?"
    last=$(tail -n 1 "$work/out")
    echo "$last" | grep -q '"hit_points": 120,' || fail "not the edited player (120 hit points): $last"
    frame=$(echo "$last" | sed 's/.*"frame": \([0-9]*\).*/\1/')
    since=$(echo "$last" | sed 's/.*"mission_frames": \([0-9]*\).*/\1/')
    [ "$since" -lt "$frame" ] || fail "the mission did not start again: $last"
    ;;
  watch-notice)
    # A build with errors says so in the window too. The notice is shown in full from its 32nd to
    # its 95th frame, so of pictures taken every 40 frames one shows it so, whenever it came
    # (the runs of the slowest machines included: it has 9 s to come).
    watched_yard "${4:-}"
    pictures="40 80 120 160 200 240 280"
    shots=()
    for f in $pictures; do shots+=(--shot "$f:$work/notice-$f.png"); done
    (cd "$work" && exec "$sim" --dir game --addon 0 --watch yard --frames 300 --seed 1 \
      "${shots[@]}" >"$work/out" 2>"$work/err") &
    pid=$!
    wait_for "yard.mif built in" 1
    sleep 0.5
    echo "humn @nobody 0 1 0" >>"$work/yard/mission.mission"
    wait_for "the last good build plays on" 1
    wait "$pid" || fail "exit code $?"
    most=0
    for f in $pictures; do
      red=$(convert "$work/notice-$f.png" -crop 560x24+40+176 +repage \
        -fx 'r > 0.8 && g < 0.35 && b < 0.35' -format '%[fx:round(mean * w * h)]' info:)
      [ "$red" -gt "$most" ] && most=$red
    done
    [ "$most" -ge 300 ] || fail "no notice in the window: at most $most red pixels where it stands"
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok: $case_name"
