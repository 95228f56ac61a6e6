#!/usr/bin/env bash
# The installed game, end to end:  install_test.sh CASE BUILD_DIR SOURCE_DIR [setup]
# Each case installs the build into a prefix of its own and points HOME and the XDG folders at
# scratch folders, so it touches nothing of the machine's. The game runs offscreen.
#   manifest       every file in its place and nothing else, as built, with the right modes
#   desktop-files  the desktop entry and the metainfo pass their validators; icons, versions
#   first-run      the launcher makes the player's folders and becomes the game in its run folder
#   second-run     settings the player changed are kept, also when changed from the run folder
#   user-addon     a player's add-on is listed in the mission select, shadowing an installed one
#   settings       outside a game folder the settings tools and the menu's Settings action work on
#                  the player's own files, made from the defaults before the game was ever started
#   no-data        without its data the launcher refuses, says why, and makes nothing
set -uo pipefail
case_name=$1
build=$2
source=$3
with_setup=${4:-}
work=$(mktemp -d)
launcher_pid=
setup_pid=
trap 'for p in $launcher_pid $setup_pid; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

prefix="$work/prefix with space"
home="$work/home"
config="$work/config home/veltrane"
user="$work/data home/veltrane"
run="$user/game"
share="$prefix/share/veltrane"
mkdir -p "$home"
export HOME=$home XDG_CONFIG_HOME="$work/config home" XDG_DATA_HOME="$work/data home"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY

install_game() {
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || fail "cmake --install: $(tail -n 3 "$work/install.log")"
}

# Starts the installed command, waits until it has become the game in the run folder, and ends
# the game there.
launch() {
  "$prefix/bin/veltrane" >"$work/out" 2>"$work/err" &
  launcher_pid=$!
  local deadline=$((SECONDS + 30))
  while [ "$(readlink "/proc/$launcher_pid/exe")" != "$prefix/libexec/veltrane/veltrane" ] \
        || [ "$(readlink "/proc/$launcher_pid/cwd")" != "$run" ]; do
    kill -0 "$launcher_pid" 2>/dev/null || fail "the launcher ended without starting the game: $(cat "$work/err")"
    [ $SECONDS -lt $deadline ] || fail "the game was not started in $run within 30 s"
    sleep 0.1
  done
  kill "$launcher_pid"
  wait "$launcher_pid" 2>/dev/null
  launcher_pid=
}

# name -> "-> target" for links, "file" or "folder" otherwise; one line each, sorted.
entries() {
  find "$1" -mindepth 1 -maxdepth 1 -printf '%f %y %l\n' | sort
}

# The listed names of the add-ons the game finds in a folder, one a line, sorted: the runner
# opens each in turn, as the mission select does, and records it under its listed name.
listed_addons() {
  : >"$work/empty.script"
  local n=0
  while "$build/bin/veltrane-sim" --dir "$1" --addon "$n" --frames 1 --unpaced \
          --script "$work/empty.script" --record "$work/$n.replay" >/dev/null 2>"$work/sim.err"; do
    sed -n 's/^mission addon //p' "$work/$n.replay"
    n=$((n + 1))
  done | sort
  grep -q "cannot start add-on" "$work/sim.err" || fail "the runner failed: $(cat "$work/sim.err")"
}

case "$case_name" in
  manifest)
    install_game
    grep -v -e '^#' -e '^$' "$source/tests/install/manifest.txt" \
      | if [ -n "$with_setup" ]; then sed 's/^setup //'; else grep -v '^setup '; fi >"$work/expected"
    (cd "$build/game" && find . -type f -printf 'share/veltrane/%P\n') >>"$work/expected"
    sort -o "$work/expected" "$work/expected"
    (cd "$prefix" && find . -type f -printf '%P\n' -o -type l -printf '%P\n' | sort) >"$work/installed"
    diff "$work/expected" "$work/installed" >"$work/diff" \
      || fail "installed files differ from the manifest (< missing, > not listed): $(cat "$work/diff")"
    diff -r "$build/game" "$share" >/dev/null || fail "the content pack was not installed as built"
    for p in bin/veltrane bin/veltrane-config ${with_setup:+bin/veltrane-setup} libexec/veltrane/veltrane; do
      [ -x "$prefix/$p" ] || fail "$p is not executable"
    done
    found=$(find "$prefix/share" -type f -perm /111 -printf '%P\n' | head -n 3)
    [ -z "$found" ] || fail "data files installed executable: $found"
    ;;
  desktop-files)
    command -v desktop-file-validate >/dev/null && command -v appstreamcli >/dev/null \
      || { echo "skipped: desktop-file-validate or appstreamcli missing"; exit 77; }
    install_game
    desktop-file-validate "$prefix/share/applications/veltrane.desktop" >"$work/v" 2>&1 \
      || fail "desktop-file-validate: $(cat "$work/v")"
    [ ! -s "$work/v" ] || fail "desktop-file-validate has remarks: $(cat "$work/v")"
    # The tree as installed: the metainfo, and the menu entry and icon it names.
    appstreamcli validate-tree --no-net "$prefix" >"$work/v" 2>&1 \
      || fail "appstreamcli validate-tree: $(cat "$work/v")"
    if [ -n "$with_setup" ]; then
      grep -q '^Exec=veltrane-setup$' "$prefix/share/applications/veltrane.desktop" \
        || fail "the menu entry has no Settings action running veltrane-setup"
    fi
    for dir in "$prefix"/share/icons/hicolor/*x*; do
      size=${dir##*/}
      width=$((16#$(od -An -tx1 -j16 -N4 "$dir/apps/veltrane.png" | tr -d ' \n')))
      height=$((16#$(od -An -tx1 -j20 -N4 "$dir/apps/veltrane.png" | tr -d ' \n')))
      [ "${width}x${height}" = "$size" ] || fail "the $size icon is ${width}x${height}"
    done
    changelog=$(sed -n '1s/^veltrane (\([^)-]*\).*/\1/p' "$source/debian/changelog")
    grep -q "<release version=\"$changelog\"" "$prefix"/share/metainfo/*.metainfo.xml \
      || fail "debian/changelog's version $changelog is not the metainfo's release"
    ;;
  first-run)
    install_game
    (cd "$prefix" && find . -printf '%p %s %T@\n' | sort) >"$work/before"
    launch
    cmp -s "$config/config.dat" "$share/config.dat" || fail "config.dat is not the default settings"
    [ -d "$user/addon" ] || fail "no folder for the player's add-ons"
    entries "$run" >"$work/run"
    printf '%s\n' "addon d " "config.dat l $config/config.dat" "data l $share/data" \
      | diff - "$work/run" || fail "the run folder holds other things than expected"
    (cd "$share/addon" && ls -A | sed "s|.*|& l $share/addon/&|" | sort) >"$work/wanted"
    entries "$run/addon" | diff "$work/wanted" - || fail "the run folder does not link every installed add-on"
    (cd "$prefix" && find . -printf '%p %s %T@\n' | sort) | diff -q "$work/before" - >/dev/null \
      || fail "the launcher changed the installation"
    ;;
  second-run)
    install_game
    launch
    "$prefix/bin/veltrane-config" set "$config/config.dat" key_fire=SPACE >/dev/null || fail "veltrane-config set"
    launch
    "$prefix/bin/veltrane-config" show "$config/config.dat" 2>/dev/null | grep -qx 'key_fire=SPACE' \
      || fail "the second start did not keep the changed config.dat"
    # A tool run in the run folder changes the player's file behind the link, not the link.
    (cd "$run" && "$prefix/bin/veltrane-config" set mouse_sensitivity=80 >/dev/null) || fail "set in the run folder"
    [ -L "$run/config.dat" ] || fail "veltrane-config replaced the run folder's link with a file"
    "$prefix/bin/veltrane-config" show "$config/config.dat" 2>/dev/null | grep -qx 'mouse_sensitivity=80' \
      || fail "a change made in the run folder did not reach $config/config.dat"
    ;;
  user-addon)
    install_game
    mkdir -p "$user/addon"
    # The player's own version of the harbour mission, under another letter case, and a new one.
    { echo "MY HARBOUR"; tail -n +2 "$share/addon/harbour.mif"; } >"$user/addon/Harbour.MIF"
    { echo "MY ROOFTOPS"; tail -n +2 "$share/addon/rooftops.mif"; } >"$user/addon/mine.mif"
    launch
    for f in "$share"/addon/*.mif; do head -n 1 "$f" | tr -d '\r'; done \
      | grep -vx "$(head -n 1 "$share/addon/harbour.mif" | tr -d '\r')" >"$work/wanted"
    printf '%s\n' "MY HARBOUR" "MY ROOFTOPS" >>"$work/wanted"
    sort -o "$work/wanted" "$work/wanted"
    listed_addons "$run" >"$work/listed"
    diff "$work/wanted" "$work/listed" >"$work/diff" \
      || fail "the mission select lists other add-ons (< missing, > not wanted): $(cat "$work/diff")"
    ;;
  settings)
    install_game
    cd "$home"
    "$prefix/bin/veltrane-config" show >"$work/shown" 2>"$work/err" || fail "show in the home folder: $(cat "$work/err")"
    cmp -s "$config/config.dat" "$share/config.dat" || fail "show did not make the player's config.dat from the defaults"
    "$prefix/bin/veltrane-config" show "$share/config.dat" 2>/dev/null | diff - "$work/shown" >/dev/null \
      || fail "show in the home folder did not show the default settings"
    "$prefix/bin/veltrane-config" set key_fire=SPACE sound_volume=60 >/dev/null 2>&1 || fail "set in the home folder"
    grep -qx 'sound_volume = 60' "$config/veltrane.ini" || fail "set did not write the player's veltrane.ini"
    launch
    "$prefix/bin/veltrane-config" show "$run/config.dat" 2>/dev/null | grep -qx 'key_fire=SPACE' \
      || fail "the game does not run with the settings set from the home folder"
    cmp -s "$share/config.dat" "$build/game/config.dat" || fail "set changed the installed defaults"
    [ -n "$with_setup" ] || { echo "ok: settings (no settings window built)"; exit 0; }
    # The menu's Settings action, from the home folder, for a player who never played: the window
    # comes up on the installed data (its current folder) and SIGTERM closes it like Cancel.
    rm -rf "$config"
    command=$(sed -n '/^\[Desktop Action Settings\]/,/^\[/s/^Exec=//p' "$prefix/share/applications/veltrane.desktop")
    [ -n "$command" ] || fail "the menu entry has no Settings command"
    PATH="$prefix/bin:$PATH" $command >"$work/setup.out" 2>&1 &
    setup_pid=$!
    deadline=$((SECONDS + 30))
    while [ "$(readlink "/proc/$setup_pid/cwd")" != "$share" ]; do
      kill -0 "$setup_pid" 2>/dev/null || fail "the Settings action ended at once: $(cat "$work/setup.out")"
      [ $SECONDS -lt $deadline ] || fail "the Settings action did not find the installed data within 30 s"
      sleep 0.1
    done
    sleep 1
    kill -0 "$setup_pid" 2>/dev/null || fail "the settings window did not stay open: $(cat "$work/setup.out")"
    kill -TERM "$setup_pid"
    wait "$setup_pid"
    rc=$?
    setup_pid=
    [ $rc -eq 0 ] && grep -q '^cancelled: nothing was written$' "$work/setup.out" \
      || fail "closing the settings window: exit $rc, $(cat "$work/setup.out")"
    cmp -s "$config/config.dat" "$share/config.dat" || fail "the Settings action did not start from the default settings"
    [ ! -e "$config/veltrane.ini" ] || fail "closing the settings window wrote veltrane.ini"
    ;;
  no-data)
    install_game
    rm -rf "$share/data"
    "$prefix/bin/veltrane" >"$work/out" 2>"$work/err"
    rc=$?
    [ $rc -eq 1 ] || fail "exit code $rc, expected 1"
    grep -q "data folder $share/data is missing" "$work/err" || fail "no clear message: $(cat "$work/err")"
    grep -q "install the game again" "$work/err" || fail "the message does not say what to do: $(cat "$work/err")"
    [ ! -e "$config" ] && [ ! -e "$user" ] || fail "folders were made for a game that cannot start"
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
echo "ok: $case_name"
