#!/usr/bin/env bash
# Runs a cross-built QtTest program of this folder under Wine, on a private
# Xvfb display, with the DLLs of the deployed kiosk and of Qt for Windows on
# its path, and prints its report.
#   run_qt_test.sh program.exe [test functions...]
set -uo pipefail
: "${WINEPREFIX:?}" "${ZP_WINDOWS_BUILD_DIR:?}" "${ZP_SOURCE_DIR:?}"
qt=$(cat "$ZP_WINDOWS_BUILD_DIR/qt-windows-prefix.txt")

# The test fails here, rather than running without its DLLs, when Wine cannot
# name a folder.
windows_path() {
  local path
  path=$(winepath -w "$1" 2>/dev/null)
  [ -n "$path" ] || { echo "run_qt_test: winepath cannot name $1" >&2; return 1; }
  printf '%s' "$path"
}
deploy=$(windows_path "$ZP_WINDOWS_BUILD_DIR/deploy/kiosk") || exit 1
qt_bin=$(windows_path "$qt/bin") || exit 1
export WINEPATH="$deploy;$qt_bin"

# A program without a console writes its report to the debugger: the report
# goes to a file instead.
report=$(mktemp --suffix=.txt)
trap 'rm -f "$report"' EXIT
program=$1
shift
report_path=$(windows_path "$report") || exit 1
bash "$ZP_SOURCE_DIR/kiosk/win32/tests/with_xvfb.sh" "$program" -o "$report_path,txt" "$@"
status=$?
tr -d '\r' <"$report"
exit $status
