#!/usr/bin/env bash
# Builds the asan preset (AddressSanitizer and UndefinedBehaviorSanitizer,
# Debug) and runs every native test under it; the Wine tests (they run the
# MinGW programs) and the benchmarks are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh >/dev/null
cmake --preset asan >/dev/null
cmake --build --preset asan -j 2

export QT_QPA_PLATFORM=offscreen
# Leak reports are off: waits still suspended when a test ends (a link
# destroyed while a question or a gate is pending) are reported as leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --preset asan
