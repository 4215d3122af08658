#!/usr/bin/env bash
# Runs a test program of this folder under Wine on a private Xvfb display:
# Wine gives programs visible windows and a notification area only with an X
# display (without one, top-level windows and Shell_NotifyIconW fail).
# The program gets a virtual desktop of its own, named for this run: the
# prefix's default desktop may have been started without a display by another
# program (Wine's services race the first programs of a new session for it)
# and would have no notification area, and the desktop of the run before may
# still be closing on its own display.
#   with_xvfb.sh program.exe [arguments...]
set -uo pipefail
: "${WINEPREFIX:?}" "${ZP_WINDOWS_TEST_DIR:?}" "${ZP_SOURCE_DIR:?}"

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

program=$1
shift
ZP_WINE_DESKTOP="${program%.exe}-$$,1280x800" "$ZP_SOURCE_DIR/scripts/wine-run.sh" -- "$ZP_WINDOWS_TEST_DIR/$program" "$@"
status=$?
exit $status
