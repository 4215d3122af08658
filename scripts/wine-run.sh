#!/usr/bin/env bash
# Runs a cross-built Windows program under Wine and judges its full exit code.
#   wine-run.sh [--expect CODE] -- program.exe [arguments...]
# Needs WINEPREFIX (a prefix made by wine-prefix.sh) and ZP_WINDOWS_BUILD_DIR
# (the MinGW build folder, which holds tools/winrun/winrun.exe).
# With ZP_WINE_DESKTOP=NAME,WIDTHxHEIGHT the program runs on a virtual desktop
# of its own, whose shell (and notification area) uses this DISPLAY.
set -uo pipefail

expect=0
while [ $# -gt 0 ]; do
  case "$1" in
    --expect) expect="$2"; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || { echo "usage: wine-run.sh [--expect CODE] -- program.exe [args]" >&2; exit 2; }

: "${WINEPREFIX:?WINEPREFIX must name the test prefix}"
: "${ZP_WINDOWS_BUILD_DIR:?ZP_WINDOWS_BUILD_DIR must name the MinGW build folder}"
# Loader errors stay on: they name the DLL a program could not find.
export WINEDEBUG=${WINEDEBUG:--all,err+module}

program=$(winepath -w "$1" 2>/dev/null)
[ -n "$program" ] || { echo "wine-run: winepath cannot name $1" >&2; exit 1; }
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT

# Wine's helper processes inherit our descriptors: give them none of the pipe.
desktop=()
if [ -n "${ZP_WINE_DESKTOP:-}" ]; then
  desktop=(explorer "/desktop=$ZP_WINE_DESKTOP")
fi
run_once() {
  wine "${desktop[@]}" "$ZP_WINDOWS_BUILD_DIR/tools/winrun/winrun.exe" "$program" "$@" >"$output" 2>&1 </dev/null
  status=$?
  sed 's/\r$//' "$output" | grep -v '^winrun exit code:'
  code=$(sed -n 's/^winrun exit code: \([0-9]*\).*/\1/p' "$output" | tr -d '\r' | tail -n 1)
}

run_once "$@"
# Now and then Wine fails to load a program's DLLs from WINEPATH (0xC0000135)
# although the same program loads them before and after. A DLL that is really
# missing fails the second run too.
if [ "$code" = "3221225781" ]; then
  echo "wine-run: a DLL was not found (0xC0000135); running the program once more" >&2
  run_once "$@"
fi
if [ -z "$code" ]; then
  echo "wine-run: the program did not run (wine status $status)" >&2
  exit 1
fi
if [ "$code" != "$expect" ]; then
  echo "wine-run: exit code $code, expected $expect" >&2
  exit 1
fi
echo "wine-run: exit code $code as expected"
