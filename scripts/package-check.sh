#!/usr/bin/env bash
# The Debian package as a player gets it, on a fresh machine: builds it (scripts/package.sh),
# installs it with apt, checks that the game runs with nothing but the package's dependencies,
# starts it as an ordinary user through the menu entry's command under Xvfb, sees the opening,
# closes it, opens the menu entry's Settings window from the player's home folder, sees the key
# bindings, closes it without a file written, and removes the package, which must leave nothing
# behind but the player's folders.
#
# It installs and removes system packages and adds a user, so it asks to be told it may:
#   FRESH_DIR=/tmp/fresh-pkg ../shared/tools/fresh-machine.sh 'scripts/package-check.sh --here'
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${1:-}" = --here ] || { echo "usage: scripts/package-check.sh --here  (installs and removes the package on this machine; see the top of the script)" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "error: run as root" >&2; exit 2; }
export DEBIAN_FRONTEND=noninteractive
fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $* ($SECONDS s)"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
installed_packages() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort; }
installed_packages >"$work/before"

step "building the package"
scripts/package.sh
deb=$(ls "$PWD"/build-deb/veltrane_*_amd64.deb)

# The build brought compilers and -dev packages, and with them most runtime libraries: they go
# again, so that the package's own dependencies must bring everything the game needs.
step "removing what the build installed"
installed_packages | comm -13 "$work/before" - >"$work/build-packages"
if [ -s "$work/build-packages" ]; then
  xargs apt-get purge -y -qq <"$work/build-packages" >build-deb/unbuild.log 2>&1 \
    || { tail -n 20 build-deb/unbuild.log; fail "cannot remove the build's packages"; }
fi
echo "removed $(wc -l <"$work/build-packages") packages"

step "installing $deb with apt"
apt-get install -y -qq "$deb" >build-deb/install.log 2>&1 || { tail -n 20 build-deb/install.log; fail "apt could not install the package"; }
dpkg-query -L veltrane | sort >build-deb/files.txt
user=player
id "$user" >/dev/null 2>&1 || useradd -m -s /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)

# Before any test tool comes in (they bring libraries of their own), the game must run offscreen
# for a few seconds with only what the package pulled in.
step "running the game offscreen with only the package's dependencies"
missing=$(ldd /usr/libexec/veltrane/veltrane | grep 'not found' || true)
[ -z "$missing" ] || fail "libraries not found: $missing"
rc=0
runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin:/usr/games SDL_VIDEODRIVER=offscreen \
  SDL_AUDIODRIVER=dummy timeout 5 veltrane >build-deb/offscreen.log 2>&1 || rc=$?
[ $rc -eq 124 ] || fail "the game ended after less than 5 s (exit $rc): $(cat build-deb/offscreen.log)"

step "starting it and its Settings window from the menu entry under Xvfb"
apt-get install -y -qq --no-install-recommends xvfb x11-utils imagemagick python3 >build-deb/tools.log 2>&1 \
  || { tail -n 20 build-deb/tools.log; fail "cannot install the test tools"; }
python3 tests/install/menu_start.py "$user" /usr/share/applications/veltrane.desktop build-deb/pictures \
  || fail "the menu entry did not start the game and its settings window"
config=$home/.config/veltrane/config.dat
[ -f "$config" ] && [ -d "$home/.local/share/veltrane/addon" ] && [ -L "$home/.local/share/veltrane/game/data" ] \
  || fail "the player's folders were not made"
[ "$(stat -c %U "$config")" = "$user" ] || fail "$config does not belong to $user"
sum=$(md5sum <"$config")

step "removing the package"
apt-get purge -y -qq veltrane >build-deb/purge.log 2>&1 || { tail -n 20 build-deb/purge.log; fail "apt could not remove the package"; }
status=$(dpkg-query -W -f='${db:Status-Status}' veltrane 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "the package is still $status"
left=$(while read -r f; do
  if [ ! -d "$f" ] && { [ -e "$f" ] || [ -L "$f" ]; }; then echo "$f"; fi
done <build-deb/files.txt)
[ -z "$left" ] || fail "files of the package are left: $(echo "$left" | head -n 5)"
for d in /usr/share/veltrane /usr/libexec/veltrane; do [ ! -e "$d" ] || fail "$d is left"; done
[ "$(md5sum <"$config")" = "$sum" ] || fail "the player's settings changed when the package was removed"

echo "package-check.sh: built, installed, started from the menu with its settings window, removed; the player's folders stay ($SECONDS s)"
