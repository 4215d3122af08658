#!/usr/bin/env bash
# The launcher's warnings reach the event log, its information lines do not:
# Wine's event log only traces the reports (WINEDEBUG=+eventlog), which shows
# the source, each event's type and identifier and its insertion string.
source "$(dirname "$0")/launcher_test_lib.sh"

# The events of a trace, one a line: "source NAME" for a registration, else
# "TYPE IDENTIFIER TEXT".
events_of() {
  tr -d '\r' <"$1" | sed -n \
    -e 's/.*RegisterEventSourceW ([^,]*,L"\([^"]*\)").*/source \1/p' \
    -e 's/.*fixme:advapi:ReportEventW ([^,]*,\(0x[0-9a-f]*\),0x[0-9a-f]*,\(0x[0-9a-f]*\),.*/\1 \2/p' \
    -e 's/.*warn:eventlog:ReportEventW L"\(.*\)"$/\1/p' |
    awk '/^source /{print; next} /^0x[0-9a-f]* 0x[0-9a-f]*$/{head=$0; next} {print head " " $0}'
}

rm -rf "$program_data/EventLogRun"
WINEDEBUG=-all,fixme+advapi,warn+eventlog \
  wine "$launcher_exe" --console --service-name EvLauncher --log-folder EventLogRun --start LtNoSuchService \
  </dev/null >"$work/stdout" 2>"$work/trace"
expect_messages "every line in the log file" "$program_data/EventLogRun/EvLauncher.log" \
  "Launcher started, minimum VC++ runtime 14.44.0, redistributable $(winepath -w "$launcher_exe" | sed 's/[^\\]*$//')redist\\vc_redist.x64.exe" \
  "The bundled VC++ redistributable missing cannot provide 14.44.0, starting LtNoSuchService anyway" \
  "Service LtNoSuchService is not installed" \
  "Launcher finished without a running LtNoSuchService"

# Warnings (type 2) with the message table's identifier 0, under the service name.
expected="source EvLauncher
0x0002 0x00000000 The bundled VC++ redistributable missing cannot provide 14.44.0, starting LtNoSuchService anyway
0x0002 0x00000000 Service LtNoSuchService is not installed"
actual=$(events_of "$work/trace")
if [ "$expected" == "$actual" ]; then pass "the warnings, and only they, reach the event log"; else
  fail "events"; echo "--- expected"; echo "$expected"; echo "--- got"; echo "$actual"; fi

finish
