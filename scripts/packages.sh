#!/usr/bin/env bash
# Installs the Debian packages Pelidor needs (only those missing) and sets the build's
# environment. Sourced by setup.sh and by the sanitizer run of test.sh.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
          libqt6sql6-psql libgl-dev libarchive-dev postgresql xvfb xauth
          fonts-liberation2 poppler-utils ccache sqlite3 libpq-dev libssl-dev
          dpkg-dev file help2man desktop-file-utils appstream lintian)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# ccache keeps compiled objects between builds; paths are taken relative to this checkout,
# so another clone of the same sources reuses them.
export CCACHE_BASEDIR="$PWD"
