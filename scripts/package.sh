#!/usr/bin/env bash
# Builds the Debian package from this checkout: installs the packaging tools and the package's
# build dependencies (from debian/control) where missing, builds a copy of the tree with
# dpkg-buildpackage in build-deb/, and checks the result with lintian, which must report no
# error. Prints the package's file and size. Run as root or through sudo (for apt).
#
#   scripts/package.sh            VELTRANE_JOBS=N builds with N jobs instead of one per core
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VELTRANE_JOBS:-$(nproc 2>/dev/null || echo 2)}
[ "$jobs" -lt 2 ] && jobs=2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install packages" >&2; exit 1; }
  SUDO=sudo
fi
export DEBIAN_FRONTEND=noninteractive

tools=(build-essential dpkg-dev debhelper lintian)
missing=()
for p in "${tools[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ] || ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  $SUDO apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  $SUDO apt-get build-dep -y -qq ./
fi

# A copy of the tree without its build folders, so that the package builds from the sources
# alone and its by-products stay out of the checkout.
out=$PWD/build-deb
rm -rf "$out"
mkdir -p "$out/veltrane"
tar -c --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=./out --exclude='./obj-*' . \
  | tar -x -C "$out/veltrane"
start=$SECONDS
(cd "$out/veltrane" && DEB_BUILD_OPTIONS="parallel=$jobs" dpkg-buildpackage -b -us -uc) \
  >"$out/build.log" 2>&1 || { tail -n 30 "$out/build.log"; echo "error: the package build failed (log: $out/build.log)" >&2; exit 1; }
echo "package.sh: built in $((SECONDS - start)) s"

changes=$(ls "$out"/veltrane_*_amd64.changes)
lintian --fail-on error --display-info --display-experimental --pedantic "$changes" >"$out/lintian.txt" 2>&1 \
  && lintian_rc=0 || lintian_rc=$?
grep -v '^running with root privileges' "$out/lintian.txt" || true
[ $lintian_rc -eq 0 ] || { echo "error: lintian reports errors" >&2; exit 1; }
deb=$(ls "$out"/veltrane_*_amd64.deb)
echo "package.sh: $deb, $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
