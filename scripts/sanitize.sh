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
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Leaks are reported. Full stacks (slower) let the suppressions, which name
# Qt's functions, match through Qt's libraries, built without frame pointers.
full_stacks=detect_leaks=1:fast_unwind_on_malloc=0:malloc_context_size=16:abort_on_error=1
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}
# The tests that start the whole program set their own options (no leak
# reports, see kiosk/tests/CMakeLists.txt).
ASAN_OPTIONS=${ASAN_OPTIONS:-$full_stacks} ctest --preset asan
