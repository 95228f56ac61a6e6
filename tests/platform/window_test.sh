#!/usr/bin/env bash
# End-to-end checks of the real game binary in a real X window (Xvfb, no window manager).
#   window_test.sh CASE BIN_DIR GAME_DIR
# CASE: no-config-headless | no-config-box | window | options-file
# Exits 77 (skipped) only when Xvfb is not installed.
set -uo pipefail
case_name=$1
bin=$2/veltrane
game=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err" | grep -v ALSA; exit 1; }

start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=:$(cat "$work/display")
}

# The id of the top-level window with this exact name, or nothing.
window_named() { xwininfo -root -tree 2>/dev/null | awk -v n="\"$1\":" '$2 == n {print $1; exit}'; }

wait_for_window() {
  for _ in $(seq 200); do
    id=$(window_named "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits for the game to end and sets rc to its exit code (not in a subshell: only this shell can
# wait for its child).
wait_for_exit() {
  for _ in $(seq 150); do
    if ! kill -0 "$game_pid" 2>/dev/null; then
      wait "$game_pid"
      rc=$?
      game_pid=""
      return 0
    fi
    sleep 0.1
  done
  return 1
}

case "$case_name" in
  no-config-headless)
    # No display at all: the message goes to standard error and nothing else happens.
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$bin" 2>"$work/err")
    rc=$?
    [ $rc -eq 0 ] || fail "exit code $rc, expected 0"
    grep -q "error: config data open failed" "$work/err" || fail "no message"
    ;;
  no-config-box)
    start_xvfb
    (cd "$work" && exec "$bin" 2>"$work/err") &
    game_pid=$!
    box=$(wait_for_window error) || fail "no error box"
    [ -z "$(window_named Veltrane)" ] || fail "the game window was made before the settings"
    grep -q "config data open failed" "$work/err" || fail "the box text is not on standard error"
    # The box may show before it listens for the close request: ask again until it is gone.
    for _ in $(seq 20); do
      python3 "$here/close_window.py" "$box" 2>/dev/null
      sleep 0.5
      kill -0 "$game_pid" 2>/dev/null || break
    done
    wait_for_exit || fail "the game did not end after the box"
    [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
    ;;
  window)
    start_xvfb
    [ -f "$game/config.dat" ] || fail "no config.dat in $game"
    (cd "$game" && exec "$bin" 2>"$work/err") &
    game_pid=$!
    id=$(wait_for_window Veltrane) || fail "no game window"
    size=$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [ "$size" = "640x480" ] || fail "client area $size, expected 640x480"
    # No window manager keeps the size here: the game itself puts it back.
    # The game puts it back when it next pumps its events, which a loaded machine may delay.
    xdotool windowsize "$id" 800 600 2>/dev/null
    for _ in $(seq 100); do
      sleep 0.1
      size=$(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
      [ "$size" = "640x480" ] && break
    done
    [ "$size" = "640x480" ] || fail "resized to $size"
    sleep 1
    [ -z "$(window_named error)" ] || fail "an error box came up"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended by itself"
    # Frames run while the window is in front: the opening scene moves between two captures.
    import -window "$id" "$work/a.png" && sleep 0.5 && import -window "$id" "$work/b.png" \
      || fail "cannot capture the window"
    changed=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)
    [ "${changed%% *}" != "0" ] || fail "the picture does not change: no frames run"
    python3 "$here/close_window.py" "$id" || fail "cannot close the window"
    wait_for_exit || fail "the game did not end when its window was closed"
    # 1 is the normal end, returned only after the shut-down order has run.
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
    ;;
  options-file)
    # The game itself reads veltrane.ini at start-up: a line it does not take is reported.
    start_xvfb
    mkdir "$work/game"
    for f in "$game"/*; do [ "$(basename "$f")" = veltrane.ini ] || ln -s "$f" "$work/game/"; done
    printf '# mine\nsound_volume = 40\nloudness = 3\n' >"$work/game/veltrane.ini"
    (cd "$work/game" && exec "$bin" 2>"$work/err") &
    game_pid=$!
    id=$(wait_for_window Veltrane) || fail "no game window"
    grep -q '^veltrane.ini:3: unknown option "loudness"' "$work/err" || fail "no report of line 3"
    [ "$(grep -c veltrane.ini "$work/err")" -eq 1 ] || fail "more than the one line reported"
    python3 "$here/close_window.py" "$id" || fail "cannot close the window"
    wait_for_exit || fail "the game did not end when its window was closed"
    [ "$rc" -eq 1 ] || fail "exit code $rc, expected 1"
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok: $case_name"
