#!/usr/bin/env bash
# kiosk.exe --verify under Wine against the Linux zpcld-sim on the port that the
# Wine registry names: exit 0 with the user name sent first and the result in
# kiosk.log in the user's own %LOCALAPPDATA%\Zephrin\logs, with nothing
# written to the service launcher's %ProgramData%\Zephrin; without a daemon,
# exit 1 once the 4-second wait for the daemon has passed.
#   kiosk_exe_verify_test.sh ZPCLD_SIM
set -uo pipefail
source "$(dirname "$0")/kiosk_exe_fixture.sh"
trap finish EXIT
simulator=$1
run() { "$ZP_SOURCE_DIR/scripts/wine-run.sh" "$@"; }

port=$(free_port)
set_configuration kioskPort REG_DWORD "$port"
set_configuration debugLevel REG_DWORD 10
kiosk_log=$(kiosk_log_path) || fail "no %LOCALAPPDATA% folder"
rm -f "$kiosk_log"
# The launcher's folder as the launcher leaves it: the kiosk must not write there.
mkdir -p "$launcher_folder"
touch "$work/before-the-kiosk"
user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null </dev/null | tr -d '\r')

echo "== verify with the daemon"
start_simulator "$simulator" "$port" "$ZP_SOURCE_DIR/tools/zpcld-sim/scenarios/minimal.json"
run --expect 0 -- "$kiosk_exe" --verify || fail "verify with the daemon"
stop_simulator
received=$(sed -n 's/^received \([A-Za-z]*\) .*/\1/p' "$work/sim.log" | tr '\n' ' ')
[ "$received" = "filesetReq verifyReq " ] || fail "the daemon received: $received"
grep -q "\"logged_in_user_name\":\"$user\"" "$work/sim.log" || fail "the user name $user was not sent"
grep -q 'INFO Kiosk - \[main\] Verify command sent' "$kiosk_log" || fail "no result line in $kiosk_log"

echo "== verify without a daemon"
start=$SECONDS
run --expect 1 -- "$kiosk_exe" --verify || fail "verify without a daemon"
elapsed=$((SECONDS - start))
[ $elapsed -ge 4 ] || fail "gave up after $elapsed s, before the 4-second wait"
grep -q 'SEVERE Kiosk - \[main\] Could not send verify command: Exception: failed to connect to zpcld' "$kiosk_log" ||
  fail "no failure line in $kiosk_log"

echo "== silent"
rm -f "$kiosk_log"
run --expect 1 -- "$kiosk_exe" --verify --silent >"$work/silent.out" || fail "silent verify"
grep -q 'Could not send verify command' "$work/silent.out" "$kiosk_log" && fail "a result line was written though silent"

echo "== the launcher's folder is left alone"
written=$(find "$launcher_folder" -newer "$work/before-the-kiosk")
[ -z "$written" ] || fail "the kiosk wrote into the launcher's folder: $written"
