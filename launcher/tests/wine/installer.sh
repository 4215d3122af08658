#!/usr/bin/env bash
# The runtime probe against libraries with version resources, the signature
# check of the bundled redistributable (unsigned, and self-signed under the
# name "Microsoft Corporation"), and, in the build with the test signature
# reader, the product-name check, the installer's command line, exit codes and
# the restart proposal.
source "$(dirname "$0")/launcher_test_lib.sh"

backup_runtime
app="$drive_c/launcher-test/app"
rm -rf "$drive_c/launcher-test"
at_exit "rm -rf '$drive_c/launcher-test'"
mkdir -p "$app/redist"
cp "$launcher_exe" "$test_dir/zpservicelauncher_testverifier.exe" "$app/"
cp "$test_dir/fake_redist.exe" "$app/redist/vc_redist.x64.exe"
redist='C:\launcher-test\app\redist\vc_redist.x64.exe'
logs='C:\ProgramData\Zephrin\ZPClient'
service="$(winepath -w "$test_dir/test_service.exe")"
create_service LtInstMain "$service run"
create_service LtInstStops "$service stop-with 1058"

launch() { # program arguments... (console mode; prints the exit code)
  local program=$1; shift
  rm -f "$app/redist/runs.txt"
  run_full "C:\\launcher-test\\app\\$program" --console --service-name LtInst "$@"
}
started() { echo "Launcher started, minimum VC++ runtime $1, redistributable $redist"; }

# Runtime 14.40.33810 (the lowest of three libraries), redistributable
# 14.50.35719: the runtime is updated after the services have started.
install_runtime 14_44_35211 14_40_33810 14_44_35211

code=$(launch zpservicelauncher.exe --start LtInstMain --minimum 14.40.0)
expect_equal "unsigned redistributable: exit code" 0 "$code"
expect_messages "unsigned redistributable: lines" "$work/run.stdout" \
  "$(started 14.40.0)" \
  "Service LtInstMain is running" \
  "Updating the VC++ runtime from 14.40.33810 to 14.50.35719" \
  "$redist has no valid signature (0x800B0100)" \
  "Launcher finished"
[ -e "$app/redist/runs.txt" ] && fail "the unsigned installer ran" || pass "the unsigned installer did not run"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Microsoft Corporation/O=Microsoft Corporation" \
  -keyout "$work/key.pem" -out "$work/cert.pem" >/dev/null 2>&1
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" \
  -in "$test_dir/fake_redist.exe" -out "$work/signed.exe" >/dev/null || fail "cannot sign the test installer"
cp "$work/signed.exe" "$app/redist/vc_redist.x64.exe"
code=$(launch zpservicelauncher.exe --start LtInstMain --minimum 14.40.0)
expect_equal "self-signed redistributable: exit code" 0 "$code"
expect_messages "self-signed redistributable: lines" "$work/run.stdout" \
  "$(started 14.40.0)" \
  "Service LtInstMain is running" \
  "Updating the VC++ runtime from 14.40.33810 to 14.50.35719" \
  "$redist is signed by \"Microsoft Corporation\" under a non-Microsoft root, not by Microsoft" \
  "Launcher finished"
[ -e "$app/redist/runs.txt" ] && fail "the self-signed installer ran" || pass "the self-signed installer did not run"

# From here on the build whose signature reader accepts every installer.
# Another Microsoft program in the redistributable's place does not run.
cp "$test_dir/fake_other_program.exe" "$app/redist/vc_redist.x64.exe"
code=$(launch zpservicelauncher_testverifier.exe --start LtInstMain --minimum 14.40.0)
expect_equal "other Microsoft program: exit code" 0 "$code"
expect_messages "other Microsoft program: lines" "$work/run.stdout" \
  "$(started 14.40.0)" \
  "Service LtInstMain is running" \
  "Updating the VC++ runtime from 14.40.33810 to 14.50.35719" \
  "$redist is signed by Microsoft but is not the VC++ redistributable (product name \"Microsoft Windows Operating System\")" \
  "Launcher finished"
[ -e "$app/redist/runs.txt" ] && fail "the other program ran" || pass "the other program did not run"

cp "$test_dir/fake_redist.exe" "$app/redist/vc_redist.x64.exe"
install_line="\"$redist\" /install /quiet /norestart /log \"$logs\\LtInst_vc_redist_install.log\""
repair_line="\"$redist\" /repair /quiet /norestart /log \"$logs\\LtInst_vc_redist_repair.log\""

echo 1603 >"$app/redist/exit_code.txt"
code=$(launch zpservicelauncher_testverifier.exe --start LtInstMain --minimum 14.40.0)
expect_equal "failing update: exit code" 0 "$code"
expect_messages "failing update: install, then one repair" "$work/run.stdout" \
  "$(started 14.40.0)" \
  "Service LtInstMain is running" \
  "Updating the VC++ runtime from 14.40.33810 to 14.50.35719" \
  "Running $install_line" \
  "vc_redist /install exited with 1603" \
  "VC++ runtime is still 14.40.33810 after /install, repairing" \
  "Running $repair_line" \
  "vc_redist /repair exited with 1603" \
  "Launcher finished"
expect_messages "failing update: the installer's command lines" "$app/redist/runs.txt" "$install_line" "$repair_line"

echo 1618 >"$app/redist/exit_code.txt"
code=$(launch zpservicelauncher_testverifier.exe --start LtInstMain --minimum 14.40.0)
expect_equal "busy update: exit code" 0 "$code"
expect_equal "busy update: no repair" 1 "$(wc -l <"$app/redist/runs.txt")"

# Runtime missing: installed before the main service; 3010 means the restart finishes it.
remove_runtime
echo 3010 >"$app/redist/exit_code.txt"
code=$(launch zpservicelauncher_testverifier.exe --start LtInstMain)
expect_equal "install needing a restart: exit code" 0 "$code"
expect_messages "install needing a restart: lines" "$work/run.stdout" \
  "$(started 14.44.0)" \
  "VC++ runtime missing is below 14.44.0, installing 14.50.35719" \
  "Running $install_line" \
  "vc_redist /install exited with 3010" \
  "VC++ runtime is still missing until the next reboot; LtInstMain starts then" \
  "Service LtInstMain is running" \
  "LtInstMain runs on the older VC++ runtime until the next reboot finishes the update" \
  "Launcher finished"

# The main service cannot start before the restart: the restart is proposed,
# once per boot (the marker is a volatile key).
marker='HKLM\SYSTEM\CurrentControlSet\Services\LtInst'
win reg delete "$marker" /f >/dev/null
at_exit "win reg delete '$marker' /f"
code=$(launch zpservicelauncher_testverifier.exe --start LtInstStops)
expect_equal "restart needed: exit code" 3010 "$code"
# Wine's WTSSendMessageW is a stub that fails with error 0; Windows shows the box.
expect_messages "restart needed: lines" "$work/run.stdout" \
  "$(started 14.44.0)" \
  "VC++ runtime missing is below 14.44.0, installing 14.50.35719" \
  "Running $install_line" \
  "vc_redist /install exited with 3010" \
  "VC++ runtime is still missing until the next reboot; LtInstStops starts then" \
  "Service LtInstStops stopped while starting (exit code 1058)" \
  "Service LtInstStops did not start (error 1058), giving up" \
  "LtInstStops starts after the reboot that finishes the VC++ runtime install" \
  "Could not propose the reboot (error 0)"
win reg query "$marker\\RebootProposed" >/dev/null && pass "the proposal is recorded" || fail "no proposal marker"
code=$(launch zpservicelauncher_testverifier.exe --start LtInstStops)
expect_equal "second proposal: exit code" 3010 "$code"
expect_equal "second proposal: not repeated" "The reboot was already proposed since the last boot" \
  "$(messages_of "$work/run.stdout" | tail -n 1)"

finish
