#!/usr/bin/env bash
# Builds Pelidor and runs every test through CTest, against SQLite and a throwaway
# PostgreSQL server that is started here and stopped on exit.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/setup.sh
source scripts/pg.sh
trap pg_stop EXIT
pg_start
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
