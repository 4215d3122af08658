#!/usr/bin/env bash
# A stop control while the launcher service waits for Windows Installer (another
# process holds "Global\_MSIExecute") ends the wait at once, with 1062.
source "$(dirname "$0")/launcher_test_lib.sh"

backup_runtime
install_runtime 14_44_35211 14_44_35211 14_44_35211
logs="$drive_c/users/Public/Zephrin/ZPClient" # %ProgramData% of Wine's services
log="$logs/LtLauncherStop.log"
rm -f "$log"

wine "$test_dir/msi_holder.exe" 60 </dev/null >"$work/holder.out" 2>&1 &
holder=$!
at_exit "kill $holder"
wait_for_line "$work/holder.out" holding 20 || fail "the Windows Installer mutex is not held"

create_service LtLauncherStop "$(winepath -w "$launcher_exe") --service-name LtLauncherStop --start LtNeverStarted"
win sc start LtLauncherStop >/dev/null
if wait_for_line "$log" "Waiting for Windows Installer to finish" 30; then
  pass "the launcher waits for Windows Installer"
else
  fail "the launcher did not wait for Windows Installer"
fi

# While it works the service is shown as running, accepting stop and shutdown (5).
expect_equal "answer to interrogate" "result 0 state 4 checkpoint 0 controls 5 hint 0" \
  "$(win "$test_dir/service_control.exe" LtLauncherStop 4)"

before=$(date +%s%N)
# The stop is answered with stop pending, the first check point and a 30-second hint.
expect_equal "answer to stop" "result 0 state 3 checkpoint 1 controls 0 hint 30000" \
  "$(win "$test_dir/service_control.exe" LtLauncherStop 1)"
code=$(wait_stopped LtLauncherStop 30)
elapsed_ms=$(( ($(date +%s%N) - before) / 1000000 ))
echo "stop control to stopped state, including the Wine program starts: ${elapsed_ms} ms"
expect_equal "service exit code after the stop" 1062 "$code"
if [ "$elapsed_ms" -lt 3000 ]; then pass "stopped promptly"; else fail "stop took ${elapsed_ms} ms"; fi
messages_of "$log" | head -3 >"$work/log"
expect_messages "log of the stopped launcher" "$work/log" \
  "Launcher started, minimum VC++ runtime 14.44.0, redistributable $(winepath -w "$launcher_exe" | sed 's/[^\\]*$//')redist\\vc_redist.x64.exe" \
  "Waiting for Windows Installer to finish" \
  "Launcher stopped"
if messages_of "$log" | grep -q "LtNeverStarted"; then fail "a service start was attempted"; else pass "no service started"; fi

# Console mode: Ctrl+C (Wine turns SIGINT into the console control event) takes
# the same stop path. Wine's exit status keeps the low 8 bits: 1062 shows as 38.
wine "$launcher_exe" --console --service-name LtConsoleStop --start LtNeverStarted </dev/null >"$work/console.out" 2>&1 &
console=$!
at_exit "kill $console"
wait_for_line "$work/console.out" "Waiting for Windows Installer to finish" 30 || fail "console mode did not wait"
kill -INT "$console"
wait "$console"
expect_equal "console exit status after Ctrl+C (1062 & 255)" 38 "$?"
expect_equal "console stop line" "Launcher stopped" "$(messages_of "$work/console.out" | tail -n 1)"

finish
