#!/usr/bin/env bash
# kiosk.exe under Wine on a private Xvfb display against the Linux zpcld-sim:
# the catalogue is shown (the log counts the filesets), a picture is saved,
# a click on "Install" reaches the daemon as an installation request, a
# kiosk link given to a second start opens its page in the running kiosk,
# the daemon's position request is answered "location service off" (error 1:
# Wine has no location service) within 10 s, not after the 30-second wait
# for a position, the user's dark app mode turns the running kiosk dark, a later start's
# --language switches its language, a raised debugLevel in the registry
# reaches the running kiosk's log, and a new start while the daemon is
# away shows the catalogue it kept in %LOCALAPPDATA%\Zephrin.
#   kiosk_exe_catalogue_test.sh ZPCLD_SIM PICTURE.png
set -uo pipefail
source "$(dirname "$0")/kiosk_exe_fixture.sh"
simulator=$1
picture=$2
kiosk_pid=""
cleanup() {
  [ -n "$kiosk_pid" ] && kill "$kiosk_pid" 2>/dev/null && wait "$kiosk_pid" 2>/dev/null
  restart_wine
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  finish
}
trap cleanup EXIT

start_display 1600x1000
restart_wine

port=$(free_port)
set_configuration kioskPort REG_DWORD "$port"
set_configuration debugLevel REG_DWORD 11 # "Showing N of M" is logged at FINE
start_simulator "$simulator" "$port" "$ZP_SOURCE_DIR/tools/zpcld-sim/scenarios/minimal.json"
# Light apps, as a Windows user's profile has it (a new Wine prefix has no
# Personalize key for the kiosk to watch).
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
wine reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 1 /f >/dev/null 2>&1 </dev/null ||
  fail "reg add AppsUseLightTheme"

# Wine's Direct3D cannot compile Qt's shaders: Qt Quick draws in software.
WINEQT_QUICK_BACKEND=software wine "$kiosk_exe" >"$work/kiosk.out" 2>&1 </dev/null &
kiosk_pid=$!
shown() { tr -d '\r' <"$work/kiosk.out" | grep -q 'Showing 3 of 3'; }
wait_for "catalogue of 3 filesets" 120 shown || { tr -d '\r' <"$work/kiosk.out" | tail -n 20; exit 1; }
wait_for "first frame" 30 grep -q 'First frame shown' "$work/kiosk.out"
window=$(xdotool search --name '^Zephrin Kiosk$' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window named Zephrin Kiosk"

# The cards are drawn once the grid has the list; then the one "Install"
# button is the largest area of the primary colour right of the sidebar.
sleep 2
mkdir -p "$(dirname "$picture")"
import -window root "$picture" || fail "no picture"
echo "picture: $picture"
position=$(python3 "$(dirname "$0")/find_color_box.py" "$picture" 0465DA 0.3)
if [ -z "$position" ]; then
  fail "no Install button in the picture"
else
  read -r x y <<<"$position"
  xdotool mousemove "$x" "$y" click 1
  installed() { grep -q "^received installReq " "$work/sim.log"; }
  wait_for "installation request after the click at $x,$y" 30 installed
fi

# Wine has no location service: the answer is "switched off", at once.
echo geo >&3
answered() { grep -q "^received geoLocationResp " "$work/sim.log"; }
if wait_for "position answer" 10 answered; then
  grep "^received geoLocationResp " "$work/sim.log" | grep -q '"error":1,' ||
    fail "the position answer is not error 1: $(grep '^received geoLocationResp ' "$work/sim.log")"
fi

# The kiosk registered itself as the user's handler of its links, and a
# second start hands its link to the running kiosk and ends.
command_key='HKCU\Software\Classes\zephrin-kiosk\shell\open\command'
registered=$(wine reg query "$command_key" /ve 2>/dev/null </dev/null | tr -d '\r')
grep -qi 'kiosk.exe" "%1"' <<<"$registered" || fail "no link handler registered: $registered"
timeout 60 wine "$kiosk_exe" "zephrin-kiosk://fileset/21" >"$work/second.out" 2>&1 </dev/null ||
  fail "the second start with a link did not end"
followed() { tr -d '\r' <"$work/kiosk.out" | grep -q 'Following a kiosk link (page 0, id 21)'; }
wait_for "the running kiosk to follow the link" 30 followed
sleep 2
import -window root "${picture%.png}-link.png" && echo "picture: ${picture%.png}-link.png"

# The user's default app mode turns dark: the running kiosk follows.
wine reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null 2>&1 </dev/null ||
  fail "reg add AppsUseLightTheme"
dark() { tr -d '\r' <"$work/kiosk.out" | grep -q 'Colour scheme changed to dark'; }
wait_for "the running kiosk to turn dark" 30 dark
# A later start with --language hands it to the running kiosk.
timeout 60 wine "$kiosk_exe" --language de >"$work/language.out" 2>&1 </dev/null ||
  fail "the second start with --language did not end"
german() { tr -d '\r' <"$work/kiosk.out" | grep -q 'Language changed to de'; }
wait_for "the running kiosk to speak German" 30 german
sleep 2
import -window root "${picture%.png}-dark-de.png" && echo "picture: ${picture%.png}-dark-de.png"
wine reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 1 /f >/dev/null 2>&1 </dev/null

# The administrator raises debugLevel in the registry: the running kiosk
# logs its finest lines (each message it receives) within seconds.
finest_lines() { tr -d '\r' <"$work/kiosk.out" | grep -c ' FINEST '; }
[ "$(finest_lines)" -eq 0 ] || fail "finest lines at debugLevel 11"
set_configuration debugLevel REG_DWORD 100
finest() { echo push >&3; [ "$(finest_lines)" -gt 0 ]; }
wait_for "finest lines after debugLevel 100" 20 finest
set_configuration debugLevel REG_DWORD 11

kept() { ls "$WINEPREFIX"/drive_c/users/*/AppData/Local/Zephrin/catalogue.json >/dev/null 2>&1; }
wait_for "the catalogue kept under AppData\\Local\\Zephrin" 20 kept
kill "$kiosk_pid" 2>/dev/null && wait "$kiosk_pid" 2>/dev/null
kiosk_pid=""
restart_wine
stop_simulator
WINEQT_QUICK_BACKEND=software wine "$kiosk_exe" >"$work/offline.out" 2>&1 </dev/null &
kiosk_pid=$!
shown_offline() { tr -d '\r' <"$work/offline.out" | grep -q 'Showing 3 of 3'; }
wait_for "the kept catalogue of 3 filesets without the daemon" 120 shown_offline
sleep 2
import -window root "${picture%.png}-offline.png" && echo "picture: ${picture%.png}-offline.png"

if [ $failures -ne 0 ]; then
  echo "--- kiosk output"; tr -d '\r' <"$work/kiosk.out" | tail -n 30
  echo "--- simulator"; tail -n 20 "$work/sim.log"
fi
