#!/usr/bin/env bash
# Builds Pelidor and runs every test through CTest, against SQLite and a throwaway
# PostgreSQL server that is started here and stopped on exit.
#
#   scripts/test.sh [ctest options]             the whole suite, in build/; without options
#                                               also the Debian package's checks
#   scripts/test.sh --sanitize [ctest options]  the data and platform tests built with
#                                               AddressSanitizer and UndefinedBehaviorSanitizer
#                                               in build-asan/ (only those layers are built)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi

if [ "$sanitize" = 1 ]; then
  build_dir=build-asan
  source scripts/packages.sh
  flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  # -O1 with line tables only: the reports keep their file and line, the build stays short.
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DPELIDOR_TEST_LAYERS="data;platform"
  cmake --build "$build_dir" -j2 --target pelidor_tests
  # Any finding, leaks included, ends the test with a failure.
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_string_checks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
else
  build_dir=build
  source scripts/setup.sh
fi

source scripts/pg.sh
trap pg_stop EXIT
pg_start
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" "$@"

# The Debian package is built and checked once, from the normal build, on a whole run.
if [ "$sanitize" = 0 ] && [ $# -eq 0 ]; then
  bash scripts/package-check.sh "$build_dir"
fi
