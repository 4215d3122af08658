#!/usr/bin/env bash
# Installs what is missing, builds the Windows (MinGW) and Linux presets and
# runs every test in one CTest run, the Wine tests included.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
# Qt for Windows (from ../shared/qt-windows, or ZP_QT_WINDOWS) for kiosk.exe.
bash scripts/qt-windows.sh >/dev/null
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"

# The Qt tests render offscreen; the Wine tests use a prefix under build/native.
export QT_QPA_PLATFORM=offscreen
ctest --preset native

# The same native tests under AddressSanitizer and UndefinedBehaviorSanitizer.
bash scripts/sanitize.sh
