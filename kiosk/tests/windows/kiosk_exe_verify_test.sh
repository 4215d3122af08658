#!/usr/bin/env bash
# kiosk.exe --verify under Wine against the Linux zpcld-sim on the port that the
# Wine registry names: exit 0 with the user name sent first and the result in
# kiosk.log in the user's own %LOCALAPPDATA%\Zephrin\logs, with nothing
# written to the service launcher's %ProgramData%\Zephrin; without a daemon,
# exit 1 once the 4-second wait for the daemon has passed; against a listener
# of another Unix account on the port (as root only), exit 1 with the
# stranger refused before it hears a byte.
#   kiosk_exe_verify_test.sh ZPCLD_SIM IMPOSTOR_LISTENER
set -uo pipefail
source "$(dirname "$0")/kiosk_exe_fixture.sh"
trap finish EXIT
simulator=$1
impostor=$2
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

echo "== verify against a stranger on the port"
if [ "$(id -u)" -eq 0 ]; then
  rm -f "$kiosk_log" "$work/impostor.in"
  mkfifo "$work/impostor.in"
  "$impostor" 127.0.0.1 "$port" nobody <"$work/impostor.in" >"$work/impostor.log" 2>&1 &
  impostor_pid=$!
  exec 4>"$work/impostor.in"
  wait_for "the stranger to listen" 20 grep -q "^listening $port" "$work/impostor.log"
  run --expect 1 -- "$kiosk_exe" --verify || fail "verify against a stranger"
  exec 4>&-
  wait "$impostor_pid"
  grep -q "SEVERE Kiosk - .*Refusing zpcld impostor on 127.0.0.1:$port: owned by uid $(id -u nobody)" "$kiosk_log" ||
    fail "no refusal of uid $(id -u nobody) in $kiosk_log"
  grep -q '^accepted' "$work/impostor.log" || fail "the kiosk never reached the stranger"
  grep '^closed ' "$work/impostor.log" | grep -vq '^closed 0$' && fail "the stranger heard: $(cat "$work/impostor.log")"
else
  echo "skipped: only root can listen as another account"
fi

echo "== silent"
rm -f "$kiosk_log"
run --expect 1 -- "$kiosk_exe" --verify --silent >"$work/silent.out" || fail "silent verify"
grep -q 'Could not send verify command' "$work/silent.out" "$kiosk_log" && fail "a result line was written though silent"

echo "== the launcher's folder is left alone"
written=$(find "$launcher_folder" -newer "$work/before-the-kiosk")
[ -z "$written" ] || fail "the kiosk wrote into the launcher's folder: $written"
