#!/usr/bin/env bash
# Builds Pelidor and starts it on its embedded SQLite database in the default home.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/setup.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
Pelidor is built (build/pelidor), but this session has no display to show it on.
Run it on a desktop, or under a virtual display:
  xvfb-run -a build/pelidor
MSG
  exit 0
fi
exec build/pelidor "$@"
