#!/usr/bin/env bash
# End-to-end checks of the real game binary in a real X window (Xvfb, no window manager).
#   window_test.sh CASE BIN_DIR GAME_DIR
# CASE: no-config-headless | no-config-box | own-box | own-box-graphics | window | options-file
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
fail() { echo "FAIL: $*"; [ -f "$work/err" ] && sed 's/^/  stderr: /' "$work/err"; exit 1; }

# start_xvfb [ARGUMENTS...]: the arguments go to Xvfb.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" >/dev/null 2>&1 &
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

# Whether a box window shows text: some of the pixels of its upper half (where the text is, above
# the button) stand out from its background, the colour most of them have.
shows_text() {
  # import waits for the window to become visible if it is not yet; it must be so already, or the
  # wait may never end.
  xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable" || return 1
  timeout 10 import -window "$1" -depth 8 ppm:"$work/box.ppm" 2>/dev/null || return 1
  python3 - "$work/box.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    end = pos
    while not data[end:end + 1].isspace():
        end += 1
    fields.append(data[pos:end])
    pos = end
width, height = int(fields[1]), int(fields[2])
rgb = data[pos + 1:pos + 1 + width * height * 3]
top = [rgb[i:i + 3] for i in range(0, width * (height // 2) * 3, 3)]
background = max(set(top), key=top.count)
ink = sum(1 for p in top if max(abs(a - b) for a, b in zip(p, background)) > 64)
share = ink / len(top)
print("%.1f %% of the upper half is ink" % (100 * share))
sys.exit(0 if 0.005 <= share <= 0.4 else 1)
PY
}

# A box is drawn a moment after its window comes up (later still on a loaded machine).
wait_for_text() {
  for _ in $(seq 40); do
    shows_text "$1" && return 0
    sleep 0.25
  done
  return 1
}

# Dismisses the box the game draws itself the way a person would: KEY pressed with the pointer
# over it, or, with "click", its OK button, centred ERROR_BOX_MARGIN (16) pixels above the bottom.
dismiss_own_box() {
  local id=$1 how=$2 w h
  read -r w h < <(xwininfo -id "$id" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
  if [ "$how" = click ]; then
    xdotool mousemove --window "$id" $((w / 2)) $((h - 16 - 14)) click 1
  else
    xdotool mousemove --window "$id" $((w / 2)) 8 key "$how"
  fi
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
    # No display at all, or one named that nobody answers (SDL then falls back on drawing
    # offscreen, where a box would wait for ever): the message goes to standard error and the game
    # ends.
    for display in none :59999; do
      if [ "$display" = none ]; then
        (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$bin" 2>"$work/err")
      else
        (cd "$work" && env -u WAYLAND_DISPLAY DISPLAY=$display timeout 20 "$bin" 2>"$work/err")
      fi
      rc=$?
      [ $rc -eq 0 ] || fail "display $display: exit code $rc, expected 0"
      grep -q "error: config data open failed" "$work/err" || fail "display $display: no message"
    done
    ;;
  no-config-box)
    # The X server's usual fonts: SDL's own box where the core fonts (which the set-up installs) or
    # a dialog helper are there, the game's own where not.
    start_xvfb
    (cd "$work" && exec "$bin" 2>"$work/err") &
    game_pid=$!
    box=$(wait_for_window error) || fail "no error box"
    [ -z "$(window_named Veltrane)" ] || fail "the game window was made before the settings"
    grep -q "config data open failed" "$work/err" || fail "the box text is not on standard error"
    wait_for_text "$box" || fail "the box shows no text"
    # The box may show before it listens for the close request: ask again until it is gone.
    for _ in $(seq 20); do
      python3 "$here/close_window.py" "$box" 2>/dev/null
      sleep 0.5
      kill -0 "$game_pid" 2>/dev/null || break
    done
    wait_for_exit || fail "the game did not end after the box"
    [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
    ;;
  own-box | own-box-graphics)
    # Where SDL's box cannot come up, the game draws its own: an X server with only its built-in
    # fonts (as many desktops are) and no dialog helper on the path. own-box-graphics: the settings
    # are there, but no OpenGL 3.3 context can be made, so the box comes up beside the game window
    # with the device's Japanese message.
    start_xvfb -fp built-ins
    if [ "$case_name" = own-box ]; then
      folder=$work caption=error text="config data open failed" how=click env=() beside=no
    else
      [ -f "$game/config.dat" ] || fail "no config.dat in $game"
      folder=$game caption=ERROR text="Direct3Dの初期化に失敗しました" how=Return beside=yes
      env=(MESA_GL_VERSION_OVERRIDE=3.0)
    fi
    (cd "$folder" && exec env PATH=/nonexistent "${env[@]}" "$bin" 2>"$work/err") &
    game_pid=$!
    box=$(wait_for_window "$caption") || fail "no error box"
    grep -qF "$caption: $text" "$work/err" || fail "the box text is not on standard error"
    wait_for_text "$box" || fail "the box shows no text"
    [ -n "$(window_named Veltrane)" ] && shown=yes || shown=no
    [ "$shown" = "$beside" ] || fail "a game window beside the box: $shown, expected $beside"
    sleep 0.5
    kill -0 "$game_pid" 2>/dev/null || fail "the game did not wait for the box"
    for _ in $(seq 10); do
      dismiss_own_box "$box" "$how"
      sleep 0.5
      kill -0 "$game_pid" 2>/dev/null || break
    done
    wait_for_exit || fail "the game did not end after the box (dismissed with $how)"
    [ "$rc" -eq 0 ] || fail "exit code $rc, expected 0"
    ;;
  window)
    start_xvfb
    [ -f "$game/config.dat" ] || fail "no config.dat in $game"
    # A machine without a sound card: libasound finds none and the game plays on silent, with
    # nothing of the library's on the terminal.
    printf 'pcm.!default { type hw card "no-such-card" }\n' >"$work/asound.conf"
    (cd "$game" && SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$work/asound.conf" exec "$bin" 2>"$work/err") &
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
    ! grep -q "^ALSA lib" "$work/err" || fail "libasound wrote to the terminal"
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
