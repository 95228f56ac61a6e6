#!/usr/bin/env bash
# The runner end to end, offscreen:  runner_test.sh CASE BIN_DIR GAME_DIR
set -uo pipefail
case_name=$1
sim=$2/veltrane-sim
game=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && grep -v ALSA "$work/err" | sed 's/^/  stderr: /'; exit 1; }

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
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok: $case_name"
