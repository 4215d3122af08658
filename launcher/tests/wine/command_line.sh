#!/usr/bin/env bash
# The launcher's command line, its run modes from a command prompt, and its
# log file in console mode.
source "$(dirname "$0")/launcher_test_lib.sh"

usage='usage: zpservicelauncher [--console] [--service-name name] [--start service [--also-start service]...]
                         [--log-folder folder] [--minimum 14.44.0]'

refused=(
  "--console --also-start B"
  "--console --start A --start B"
  "--start --console"
  "--console --start"
  "--console --start A --service-name a\\b"
  "--console --start A --log-folder .."
  "--console --start A --minimum 14.44"
  "--console --start A --minimum 14.44.0."
  "--console --start A --minimum 1.2.3.4.5"
  "--console --start A --unknown x"
  "--console --start A --log-folder RefusedRun --start B"
)
for line in "${refused[@]}"; do
  # shellcheck disable=SC2086
  wine "$launcher_exe" $line </dev/null >"$work/out" 2>"$work/err"
  status=$?
  expect_equal "exit code of: $line" 1 "$status"
  expect_equal "usage on standard error for: $line" "$usage" "$(cat "$work/err")"
  expect_equal "nothing on standard output for: $line" "" "$(cat "$work/out")"
done
[ -e "$program_data/RefusedRun" ] && fail "a refused command line created its log folder" || pass "a refused command line starts nothing"

# Without --console, from a command line: the service message, then the usage.
wine "$launcher_exe" </dev/null >"$work/out" 2>"$work/err"
expect_equal "exit code without --console" 1 "$?"
expect_equal "service message and usage" "zpservicelauncher runs as a service, or in the foreground with --console
$usage" "$(cat "$work/err")"

# Console mode: every line on standard output (line feed) and in the log file
# (carriage return and line feed); a missing main service gives 1062.
rm -rf "$program_data/CommandLineLogs"
code=$(run_full "$(winepath -w "$launcher_exe")" --console --service-name CmdLauncher --log-folder CommandLineLogs --start LtNoSuchService --also-start LtOther)
expect_equal "console run exit code" 1062 "$code"
redist="$(winepath -w "$launcher_exe" | sed 's/[^\\]*$//')redist\\vc_redist.x64.exe"
log="$program_data/CommandLineLogs/CmdLauncher.log"
expect_messages "console lines" "$work/run.stdout" \
  "Launcher started, minimum VC++ runtime 14.44.0, redistributable $redist" \
  "The bundled VC++ redistributable missing cannot provide 14.44.0, starting LtNoSuchService anyway" \
  "Service LtNoSuchService is not installed" \
  "Launcher finished without a running LtNoSuchService"
expect_messages "log file lines" "$log" \
  "Launcher started, minimum VC++ runtime 14.44.0, redistributable $redist" \
  "The bundled VC++ redistributable missing cannot provide 14.44.0, starting LtNoSuchService anyway" \
  "Service LtNoSuchService is not installed" \
  "Launcher finished without a running LtNoSuchService"
expect_equal "log lines end in CR LF" 4 "$(grep -c $'\r$' "$log")"
expect_equal "console lines end in LF only" 0 "$(grep -v '^winrun exit code' "$work/run.raw" | grep -c $'\r')"
if grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} Launcher started' "$log"; then
  pass "log line time stamp"; else fail "log line time stamp"; fi

# A log folder that is a link to another place is refused: no file log there.
link_target="$work/link-target"
mkdir -p "$link_target"
ln -sfn "$link_target" "$program_data/LinkedLogs"
at_exit "rm -f '$program_data/LinkedLogs'"
code=$(run_full "$(winepath -w "$launcher_exe")" --console --log-folder LinkedLogs --start LtNoSuchService)
expect_equal "run with a linked log folder" 1062 "$code"
expect_equal "no log file through the link" "" "$(ls -A "$link_target")"
grep -q "Launcher finished without a running LtNoSuchService" "$work/run.stdout" && pass "console output still written" || fail "console output missing"

finish
