#!/usr/bin/env bash
# Installs what is missing, builds the Windows (MinGW) and Linux presets and
# runs every test in one CTest run, the Wine tests included.
#   test.sh           every test: what CI runs
#   test.sh --quick   the Linux build, then the native tests whose programs it
#                     changed since the last quick run, and those that failed
#                     then: no Windows build, no Wine tests, no sanitizers
set -euo pipefail
cd "$(dirname "$0")/.."

# Each step's time is printed, to see where a run goes.
step() {
  local started=$SECONDS
  "$@"
  echo "test.sh: $* took $((SECONDS - started)) s"
}

step bash scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

if [ "${1:-}" = "--quick" ]; then
  cmake --preset native >/dev/null
  cmake --build --preset native -j "$jobs"
  stamp=build/native/quick-test.stamp
  filter=$(python3 scripts/changed_tests.py build/native "$stamp")
  touch "$stamp"
  if [ -z "$filter" ]; then
    echo "test.sh --quick: no test program changed since the last quick run"
    exit 0
  fi
  exec ctest --preset native --label-exclude "wine|bench" --tests-regex "$filter"
fi

# Qt for Windows (from ../shared/qt-windows, or ZP_QT_WINDOWS) for kiosk.exe.
bash scripts/qt-windows.sh >/dev/null
cmake --preset mingw >/dev/null
step cmake --build --preset mingw -j "$jobs"
cmake --preset native >/dev/null
step cmake --build --preset native -j "$jobs"

# The Qt tests render offscreen; the Wine tests use a prefix under build/native.
step ctest --preset native

# The same native tests under AddressSanitizer and UndefinedBehaviorSanitizer.
step bash scripts/sanitize.sh
