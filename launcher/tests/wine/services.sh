#!/usr/bin/env bash
# The launcher installed as a real service in the prefix, against small test
# services: one that reaches running, one that stops with an exit code while
# starting, and one that does not exist.
source "$(dirname "$0")/launcher_test_lib.sh"

backup_runtime
install_runtime 14_44_35211 14_44_35211 14_44_35211 # up to date: no installer run

service="$(winepath -w "$test_dir/test_service.exe")"
launcher="$(winepath -w "$launcher_exe")"
redist="$(echo "$launcher" | sed 's/[^\\]*$//')redist\\vc_redist.x64.exe"
started="Launcher started, minimum VC++ runtime 14.44.0, redistributable $redist"
# Wine's service environment sets %ProgramData% to C:\users\Public.
logs="$drive_c/users/Public/Zephrin/ZPClient"

create_service LtMain "$service run"
create_service LtSecond "$service run"
create_service LtStops "$service stop-with 1058"

run_launcher() { # name arguments...
  local name=$1; shift
  rm -f "$logs/$name.log"
  create_service "$name" "$launcher --service-name $name $*"
  win sc start "$name" >/dev/null
  wait_stopped "$name" 60
}

code=$(run_launcher LtLauncherA --start LtMain --also-start LtSecond --also-start LtMissing --also-start LtStops)
expect_equal "service exit code when the main service runs" 0 "$code"
expect_messages "log of the full start" "$logs/LtLauncherA.log" \
  "$started" \
  "Service LtMain is running" \
  "Service LtSecond is running" \
  "Service LtStops stopped while starting (exit code 1058)" \
  "Service LtStops did not start" \
  "Launcher finished"
expect_equal "main service left running" RUNNING "$(service_state LtMain)"
expect_equal "further service left running" RUNNING "$(service_state LtSecond)"

code=$(run_launcher LtLauncherB --start LtStops --also-start LtSecond)
expect_equal "service exit code when the main service stops while starting" 1062 "$code"
expect_messages "log of the failed start" "$logs/LtLauncherB.log" \
  "$started" \
  "Service LtStops stopped while starting (exit code 1058)" \
  "Service LtStops did not start (error 1058), giving up" \
  "Launcher finished without a running LtStops"

code=$(run_launcher LtLauncherC --start LtMissing --also-start LtMain)
expect_equal "service exit code when the main service does not exist" 1062 "$code"
expect_messages "log of the missing service" "$logs/LtLauncherC.log" \
  "$started" \
  "Service LtMissing is not installed" \
  "Launcher finished without a running LtMissing"

finish
