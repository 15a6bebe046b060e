#!/usr/bin/env bash
# Builds the Debian package once from an existing build folder and checks it: the desktop
# entry and the AppStream metadata validate, lintian finds no error, and the package
# unpacked into a scratch root runs from there with nothing taken from the build tree.
#
#   scripts/package-check.sh [build folder]     (default: build)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build_dir=$(realpath "${1:-build}")

step() { echo "== $*"; }

step "Building the package"
cmake --build "$build_dir" --target pelidor pldconvert pelidor_package_files
(cd "$build_dir" && cpack -G DEB >/dev/null)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
deb="$build_dir/pelidor_${version}_amd64.deb"
test -f "$deb" || { echo "No package at $deb" >&2; exit 1; }
echo "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
program="$root/usr/bin/pelidor"

step "desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/org.pelidor.Pelidor.desktop"
step "appstreamcli validate"
appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.pelidor.Pelidor.metainfo.xml"
step "lintian"
lintian --fail-on error "$deb"

step "The unpacked program"
"$program" --version | grep -qx "Pelidor $version"
"$program" --help | grep -q -- "--scheduled-backup"
test -x "$(dirname "$(readlink -f "$program")")/pldconvert" \
  || { echo "pldconvert is not beside the program" >&2; exit 1; }
for page in usr/share/applications/org.pelidor.Pelidor.desktop usr/share/metainfo/org.pelidor.Pelidor.metainfo.xml \
    usr/share/icons/hicolor/48x48/apps/pelidor.png usr/share/man/man1/pelidor.1.gz \
    usr/share/doc/pelidor/copyright usr/lib/systemd/user/pelidor-backup.timer \
    usr/lib/systemd/user/pelidor-backup.service; do
  test -s "$root/$page" || { echo "Missing from the package: /$page" >&2; exit 1; }
done
# A new shop made by the unpacked program gets the starter catalogue built into it, and
# the conversion program beside it upgrades that shop's database.
home="$root/shop"
env -u DISPLAY -u PELIDOR_HOME QT_QPA_PLATFORM=offscreen "$program" --home "$home" --init >/dev/null
species=$(sqlite3 "$home/DATA/pelidor.gdb" "SELECT COUNT(*) FROM CONTROL_SPECIES_TEMPLATE")
[ "$species" -gt 0 ] || { echo "The starter catalogue was not loaded" >&2; exit 1; }
"$(dirname "$(readlink -f "$program")")/pldconvert" --home "$home" >/dev/null
# Nothing in the package may lead back to where it was built from.
if grep -rlF -e "$build_dir" -e "$PWD" "$root/usr"; then
  echo "The files above name the build folder $build_dir or the sources $PWD" >&2
  exit 1
fi
echo "Package checks passed: $deb"
