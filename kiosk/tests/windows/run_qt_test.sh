#!/usr/bin/env bash
# Runs a cross-built QtTest program of this folder under Wine, on a private
# Xvfb display, with the DLLs of the deployed kiosk and of Qt for Windows on
# its path, and prints its report.
#   run_qt_test.sh program.exe [test functions...]
set -uo pipefail
: "${WINEPREFIX:?}" "${ZP_WINDOWS_BUILD_DIR:?}" "${ZP_SOURCE_DIR:?}"
export WINEDEBUG=-all
qt=$(cat "$ZP_WINDOWS_BUILD_DIR/qt-windows-prefix.txt")
WINEPATH="$(winepath -w "$ZP_WINDOWS_BUILD_DIR/deploy/kiosk" 2>/dev/null);$(winepath -w "$qt/bin" 2>/dev/null)"
export WINEPATH

# A program without a console writes its report to the debugger: the report
# goes to a file instead.
report=$(mktemp --suffix=.txt)
trap 'rm -f "$report"' EXIT
program=$1
shift
bash "$ZP_SOURCE_DIR/kiosk/win32/tests/with_xvfb.sh" "$program" -o "$(winepath -w "$report" 2>/dev/null),txt" "$@"
status=$?
tr -d '\r' <"$report"
exit $status
