#!/usr/bin/env bash
# The installer package under Wine, in a fresh prefix that the test makes and
# removes:
#  - a silent install exits 0 and adds the launcher service (automatic,
#    LocalSystem, the launcher's own command line) and starts it,
#    the files of the deployed kiosk folder, the Start-menu shortcut, the
#    sign-in start, the link handler for all users and one Apps & features
#    entry; the configuration keeps the administrator's earlier kioskPort and
#    gets the default debugLevel;
#  - the installed kiosk.exe --verify reaches zpcld-sim on that port;
#  - the next version replaces it (still one entry, the newer version) and
#    takes DEBUGLEVEL from its command line; the older one is then refused;
#  - a silent removal exits 0, stops the running service and leaves no
#    service, file, shortcut, sign-in start, handler or entry, but the
#    configuration and the logs.
# Windows Installer holds its mutex while it installs, and the launcher waits
# for it before starting the client services, so on Windows the launcher is
# still running when the installation checks that it started. Wine's installer
# holds no such mutex: the test holds it during each installation, or the
# launcher could be done, and stopped, before that check (error 1627).
#   msi_install_test.sh PREFIX PACKAGE NEXT_VERSION ZPCLD_SIM
set -uo pipefail
export WINEPREFIX=$1
package=$2
next_version=$3
simulator=$4
source "$ZP_SOURCE_DIR/kiosk/tests/windows/kiosk_exe_fixture.sh"

drive_c="$WINEPREFIX/drive_c"
installed="$drive_c/Program Files/Zephrin/Client"
installed_windows='C:\Program Files\Zephrin\Client'
deployed="$ZP_WINDOWS_BUILD_DIR/deploy/kiosk"
service=ZephrinWinClientLauncher
uninstall_keys=('HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
                'HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall')
run_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
handler_key='HKLM\Software\Classes\zephrin-kiosk'
event_source_key="HKLM\\SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\$service"

holder_pid=""
cleanup() {
  release_installer_mutex
  stop_simulator
  if [ "$failures" -ne 0 ]; then
    rm -rf "$WINEPREFIX-logs"
    mkdir -p "$WINEPREFIX-logs"
    cp "$work"/*.log "$WINEPREFIX-logs/" 2>/dev/null
    echo "the installer's logs: $WINEPREFIX-logs"
  fi
  "$ZP_SOURCE_DIR/scripts/wine-prefix.sh" stop "$WINEPREFIX" >/dev/null
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT
# A simulator that ended early must not end the test before its clean-up.
trap '' PIPE

check() { # what command...
  local what=$1
  shift
  if "$@"; then echo "ok: $what"; else fail "$what"; fi
}

# Runs a Windows command and prints its full exit code; its output goes to "$work/out".
run_code() {
  wine "$ZP_WINDOWS_BUILD_DIR/tools/winrun/winrun.exe" "$@" </dev/null >"$work/raw" 2>&1
  tr -d '\r' <"$work/raw" | grep -v '^winrun exit code:' >"$work/out"
  sed -n 's/^winrun exit code: \([0-9]*\).*/\1/p' "$work/raw" | tr -d '\r' | tail -n 1
}

# reg_value KEY NAME: "TYPE DATA" of one value ("" for the default), or nothing.
reg_value() {
  local selector=(/v "$2")
  [ -n "$2" ] || selector=(/ve)
  wine reg query "$1" "${selector[@]}" </dev/null 2>/dev/null | tr -d '\r' |
    sed -n 's/^    \(.*\)    \(REG_[A-Z_]*\)\(    \(.*\)\)\{0,1\}$/\2 \4/p' | head -n 1
}
key_absent() { ! wine reg query "$1" </dev/null >/dev/null 2>&1; }

# The Apps & features entries named "Zephrin Client", as "key|version" lines.
product_entries() {
  local key
  for key in "${uninstall_keys[@]}"; do
    wine reg query "$key" /s </dev/null 2>/dev/null | tr -d '\r' | awk '
      /^HKEY_/ { if (name == "Zephrin Client") print current "|" version; current = $0; name = ""; version = "" }
      /^    DisplayName    REG_SZ    / { sub(/^    DisplayName    REG_SZ    /, ""); name = $0 }
      /^    DisplayVersion    REG_SZ    / { sub(/^    DisplayVersion    REG_SZ    /, ""); version = $0 }
      END { if (name == "Zephrin Client") print current "|" version }'
  done
}

# msi ACTION PACKAGE LOG [PROPERTY=VALUE...]: msiexec's full exit code.
msi() {
  local action=$1 file=$2 log=$3
  shift 3
  run_code msiexec "$action" "$(winepath -w "$file")" /qn /l*v "$(winepath -w "$log")" "$@"
}

hold_installer_mutex() {
  wine "$ZP_WINDOWS_BUILD_DIR/launcher/tests/wine/msi_holder.exe" 600 </dev/null >"$work/holder.out" 2>&1 &
  holder_pid=$!
  wait_for "the Windows Installer mutex" 30 grep -q holding "$work/holder.out"
}
release_installer_mutex() {
  if [ -n "$holder_pid" ]; then
    kill "$holder_pid" 2>/dev/null
    wait "$holder_pid" 2>/dev/null
    holder_pid=""
  fi
}
service_state() { run_code sc query "$service" >/dev/null; sed -n 's/.*STATE *: *[0-9]* *\([A-Z_]*\).*/\1/p' "$work/out"; }

start_menu_shortcut() { find "$drive_c" -iname 'Zephrin Kiosk.lnk' 2>/dev/null; }
launcher_log() { find "$drive_c" -name "$service.log" 2>/dev/null | head -n 1; }

echo "== a fresh prefix"
rm -rf "$WINEPREFIX"
"$ZP_SOURCE_DIR/scripts/wine-prefix.sh" start "$WINEPREFIX" >/dev/null || { fail "no Wine prefix"; exit 1; }
[ -f "$package" ] || { fail "no package at $package"; exit 1; }

# The administrator's port, set before the package comes.
port=$(free_port)
set_configuration kioskPort REG_DWORD "$port"

echo "== install"
hold_installer_mutex
code=$(msi /i "$package" "$work/install.log")
if [ "$code" = 1627 ]; then
  # A new prefix's service manager sometimes fails the first service start.
  # Wine's rollback deletes the values the install wrote instead of restoring
  # them: the administrator's port is set again.
  echo "the first install ended with 1627 (service start in a new prefix); installing once more"
  cp "$work/install.log" "$work/install-first.log"
  set_configuration kioskPort REG_DWORD "$port"
  code=$(msi /i "$package" "$work/install.log")
fi
check "install exits 0 (got $code)" [ "$code" = 0 ]
check "the install started the service" [ "$(service_state)" = RUNNING ]

echo "== what the install added"
code=$(run_code sc query "$service")
check "sc query $service exits 0 (got $code)" [ "$code" = 0 ]
check "sc query shows the service" grep -q "SERVICE_NAME: *$service" "$work/out"
services_key="HKLM\\System\\CurrentControlSet\\Services\\$service"
check "the service starts automatically" [ "$(reg_value "$services_key" Start)" = "REG_DWORD 0x2" ]
check "the service runs as LocalSystem" [ "$(reg_value "$services_key" ObjectName)" = "REG_SZ LocalSystem" ]
# Windows Installer quotes the program's path; Wine's does not.
image=$(reg_value "$services_key" ImagePath | tr -d '"')
check "the service runs the installed launcher with its name ($image)" \
  [ "$image" = "REG_SZ $installed_windows\\zpservicelauncher.exe --service-name $service" ]
wait_for "the launcher service to wait for the installation" 60 \
  sh -c "f=\$(find '$drive_c' -name '$service.log' | head -n 1); [ -n \"\$f\" ] && grep -q 'Waiting for Windows Installer to finish' \"\$f\""
release_installer_mutex
wait_for "the launcher service to finish" 60 sh -c "[ \"\$(WINEDEBUG=-all wine sc query $service </dev/null 2>/dev/null | grep -c STOPPED)\" = 1 ]"

missing=$(cd "$deployed" && find . -type f | while read -r file; do
  cmp -s "$file" "$installed/$file" || echo "$file"; done)
check "every deployed file is installed unchanged${missing:+ (not: $missing)}" [ -z "$missing" ]
check "the shipped launcher is installed" cmp -s "$ZP_WINDOWS_BUILD_DIR/deploy/launcher/zpservicelauncher.exe" \
  "$installed/zpservicelauncher.exe"
check "the launcher's event source reads its messages from the launcher" \
  [ "$(reg_value "$event_source_key" EventMessageFile)" = "REG_SZ $installed_windows\\zpservicelauncher.exe" ]
check "the event source takes errors, warnings and information" \
  [ "$(reg_value "$event_source_key" TypesSupported)" = "REG_DWORD 0x7" ]
check "a Start-menu shortcut" [ -n "$(start_menu_shortcut)" ]
check "the kiosk starts at every sign-in" \
  [ "$(reg_value "$run_key" ZephrinKiosk)" = "REG_SZ \"$installed_windows\\kiosk.exe\"" ]
check "the link handler opens the link as one quoted argument" \
  [ "$(reg_value "$handler_key\\shell\\open\\command" "")" = "REG_SZ \"$installed_windows\\kiosk.exe\" \"%1\"" ]
check "the link handler is a URL protocol" [ "$(reg_value "$handler_key" "URL Protocol")" = "REG_SZ " ]
check "the administrator's kioskPort is kept" \
  [ "$(reg_value "$configuration_key" kioskPort)" = "REG_DWORD $(printf '0x%x' "$port")" ]
check "debugLevel gets its default" [ "$(reg_value "$configuration_key" debugLevel)" = "REG_DWORD 0xa" ]
entries=$(product_entries)
check "one Apps & features entry ($entries)" [ "$(grep -c . <<<"$entries")" = 1 ]
entry_key=$(cut -d'|' -f1 <<<"$entries" | head -n 1)
check "the entry names the publisher" [ "$(reg_value "$entry_key" Publisher)" = "REG_SZ Zephrin" ]
check "the entry has the help link" [ "$(reg_value "$entry_key" HelpLink)" = "REG_SZ https://support.zephrin.example/client" ]

echo "== the installed kiosk.exe --verify"
start_simulator "$simulator" "$port" "$ZP_SOURCE_DIR/tools/zpcld-sim/scenarios/minimal.json"
"$ZP_SOURCE_DIR/scripts/wine-run.sh" --expect 0 -- "$installed/kiosk.exe" --verify || fail "kiosk.exe --verify"
stop_simulator
check "the daemon received the verify command" grep -q '^received verifyReq' "$work/sim.log"
kiosk_log=$(kiosk_log_path)

echo "== the next version"
bash "$ZP_SOURCE_DIR/scripts/build-windows-msi.sh" "$next_version" "$deployed" \
  "$ZP_WINDOWS_BUILD_DIR/deploy/launcher/zpservicelauncher.exe" "$work/next.msi" >/dev/null ||
  fail "building version $next_version"
hold_installer_mutex
code=$(msi /i "$work/next.msi" "$work/upgrade.log" DEBUGLEVEL=100)
check "the upgrade exits 0 (got $code)" [ "$code" = 0 ]
check "the upgrade started the service" [ "$(service_state)" = RUNNING ]
entries=$(product_entries)
check "still one Apps & features entry, version $next_version ($entries)" \
  [ "$(cut -d'|' -f2 <<<"$entries")" = "$next_version" ]
check "DEBUGLEVEL from the command line is written" \
  [ "$(reg_value "$configuration_key" debugLevel)" = "REG_DWORD 0x64" ]
check "kioskPort is still the administrator's" \
  [ "$(reg_value "$configuration_key" kioskPort)" = "REG_DWORD $(printf '0x%x' "$port")" ]
code=$(msi /i "$package" "$work/downgrade.log")
check "the older version is refused (got $code)" [ "$code" = 1603 ]

echo "== uninstall, the service running"
check "the service still runs" [ "$(service_state)" = RUNNING ]
code=$(msi /x "$work/next.msi" "$work/uninstall.log")
check "uninstall exits 0 (got $code)" [ "$code" = 0 ]
release_installer_mutex
code=$(run_code sc query "$service")
check "no service left (sc query exits $code)" [ "$code" != 0 ]
check "no service registration left" key_absent "$services_key"
check "the removal stopped the launcher" [ "$(tr -d '\r' <"$(launcher_log)" | tail -n 1 | sed 's/^[0-9: -]*//')" = "Launcher stopped" ]
check "no program folder left" [ ! -e "$installed" ]
check "no Start-menu shortcut left" [ -z "$(start_menu_shortcut)" ]
check "no sign-in start left" [ -z "$(reg_value "$run_key" ZephrinKiosk)" ]
check "no link handler left" key_absent "$handler_key"
check "no event source left" [ -z "$(reg_value "$event_source_key" EventMessageFile)" ]
check "no Apps & features entry left" [ -z "$(product_entries)" ]
check "the configuration is kept" \
  [ "$(reg_value "$configuration_key" kioskPort)" = "REG_DWORD $(printf '0x%x' "$port")" ]
check "the kiosk's log is kept" [ -f "$kiosk_log" ]
check "the launcher's log is kept" [ -n "$(launcher_log)" ]

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
