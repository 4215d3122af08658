#!/usr/bin/env bash
# kiosk.exe opened through the link handler it registers ("kiosk.exe" "%1"),
# as a browser or a mail program opens a link (open_link_probe.exe fills the
# registered command), with links holding a quote that add arguments of their
# own to the command line:
#  - a link followed by -platformpluginpath and -platform: Qt loads nothing
#    from the folder they name (a marker plugin there records any load), the
#    kiosk shows its window as for the link alone, and the log says once
#    that the arguments after the link were ignored, without repeating them;
#  - a link followed by --verify: the kiosk starts as for the link alone and
#    sends no verify command to the daemon.
#   kiosk_exe_link_arguments_test.sh ZPCLD_SIM
set -uo pipefail
source "$(dirname "$0")/kiosk_exe_fixture.sh"
simulator=$1
probe="$ZP_WINDOWS_TEST_DIR/open_link_probe.exe"
marker_plugin="$ZP_WINDOWS_TEST_DIR/marker_plugin/qwindows.dll"
plugins="$WINEPREFIX/drive_c/linkplugins"
probe_pid=""
stop_probe() {
  if [ -n "$probe_pid" ]; then
    touch "$work/stop"
    wait "$probe_pid" 2>/dev/null
    probe_pid=""
  fi
}
cleanup() {
  stop_probe
  restart_wine
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wine reg delete 'HKCU\Software\Classes\zephrin-kiosk' /f >/dev/null 2>&1 </dev/null
  rm -rf "$plugins"
  finish
}
trap cleanup EXIT

start_display 1280x800
restart_wine

port=$(free_port)
set_configuration kioskPort REG_DWORD "$port"
set_configuration debugLevel REG_DWORD 11 # "Showing N of M" is logged at FINE
start_simulator "$simulator" "$port" "$ZP_SOURCE_DIR/tools/zpcld-sim/scenarios/minimal.json"
kiosk_log=$(kiosk_log_path)

# open_link LINK: the shell opens the link with the handler the kiosk registers.
open_link() {
  rm -f "$work/stop" "$work/probe.out" "$kiosk_log"
  WINEQT_QUICK_BACKEND=software wine "$probe" "$(winepath -w "$kiosk_exe" 2>/dev/null)" "$1" \
    "$(winepath -w "$work/stop" 2>/dev/null)" >"$work/probe.out" 2>&1 </dev/null &
  probe_pid=$!
}
probe_ended() { grep -q 'exit code' "$work/probe.out" 2>/dev/null || ! kill -0 "$probe_pid" 2>/dev/null; }
logged() { { tr -d '\r' <"$kiosk_log"; } 2>/dev/null | grep -c "$1"; }

echo "== a link that adds a plugin folder"
rm -rf "$plugins"
mkdir -p "$plugins/platforms"
cp "$marker_plugin" "$plugins/qwindows.dll"
cp "$marker_plugin" "$plugins/platforms/qwindows.dll"
loaded() { ls "$plugins"/qwindows.dll.loaded "$plugins"/platforms/qwindows.dll.loaded 2>/dev/null; }
ignored_four() { [ "$(logged 'Ignoring 4 arguments after the link')" -ge 1 ]; }
# Qt's own "windows" plugin may be preferred to one of the same name in the
# named folder; "-platform zpmarker" can only be the marker plugin.
open_link 'zephrin-kiosk://x" -platformpluginpath C:\linkplugins -platform zpmarker'
settled() { ignored_four || [ -n "$(loaded)" ] || probe_ended; }
wait_for "the kiosk to start" 120 settled
[ -n "$(loaded)" ] || wait_for "the kiosk's window" 120 grep -q 'Showing 3 of 3' "$kiosk_log"
stop_probe
tr -d '\r' <"$work/probe.out"
[ -z "$(loaded)" ] || fail "Qt loaded the plugin the link named: $(loaded)"
[ "$(logged 'WARNING Kiosk - \[main\] Ignoring 4 arguments after the link$')" = 1 ] ||
  fail "not exactly one line about the ignored arguments: $(logged 'Ignoring')"
[ "$(logged 'platformpluginpath\|zpmarker')" = 0 ] || fail "the ignored arguments were logged"
grep -q "^command line: .*kiosk.exe\" \"zephrin-kiosk://x\" -platformpluginpath C:.linkplugins -platform zpmarker\"" "$work/probe.out" ||
  fail "the kiosk was not started with the extra arguments"

echo "== a link that adds --verify"
open_link 'zephrin-kiosk://fileset/21" --verify'
followed() { [ "$(logged 'Following a kiosk link (page 0, id 21)')" -ge 1 ] || probe_ended; }
wait_for "the kiosk to follow the link" 120 followed
stop_probe
tr -d '\r' <"$work/probe.out"
grep -q '^received verifyReq' "$work/sim.log" && fail "the daemon received a verify command"
[ "$(logged 'WARNING Kiosk - \[main\] Ignoring 1 argument after the link$')" = 1 ] ||
  fail "not exactly one line about the ignored argument: $(logged 'Ignoring')"
[ "$(logged 'Following a kiosk link (page 0, id 21)')" = 1 ] || fail "the link itself was not followed"

if [ $failures -ne 0 ]; then
  echo "--- kiosk log"; { tr -d '\r' <"$kiosk_log"; } 2>/dev/null | tail -n 30
  echo "--- simulator"; tail -n 20 "$work/sim.log"
fi
